#include "lpt2pdf/cell_shapes.h"

#include <algorithm>
#include <iterator>

namespace lpt2pdf {

namespace {

constexpr double kStroke = 1.0;  // a line is one dot thick
constexpr double kGap = 1.0;     // between the two lines of a double line

// A box-drawing character by its four arms: 0 none, 1 single, 2 double.
struct Box {
    char32_t ch;
    int left, right, up, down;
};
constexpr Box kBoxes[] = {
    {U'─', 1, 1, 0, 0}, {U'│', 0, 0, 1, 1}, {U'┌', 0, 1, 0, 1}, {U'┐', 1, 0, 0, 1}, {U'└', 0, 1, 1, 0},
    {U'┘', 1, 0, 1, 0}, {U'├', 0, 1, 1, 1}, {U'┤', 1, 0, 1, 1}, {U'┬', 1, 1, 0, 1}, {U'┴', 1, 1, 1, 0},
    {U'┼', 1, 1, 1, 1}, {U'═', 2, 2, 0, 0}, {U'║', 0, 0, 2, 2}, {U'╒', 0, 2, 0, 1}, {U'╓', 0, 1, 0, 2},
    {U'╔', 0, 2, 0, 2}, {U'╕', 2, 0, 0, 1}, {U'╖', 1, 0, 0, 2}, {U'╗', 2, 0, 0, 2}, {U'╘', 0, 2, 1, 0},
    {U'╙', 0, 1, 2, 0}, {U'╚', 0, 2, 2, 0}, {U'╛', 2, 0, 1, 0}, {U'╜', 1, 0, 2, 0}, {U'╝', 2, 0, 2, 0},
    {U'╞', 0, 2, 1, 1}, {U'╟', 0, 1, 2, 2}, {U'╠', 0, 2, 2, 2}, {U'╡', 2, 0, 1, 1}, {U'╢', 1, 0, 2, 2},
    {U'╣', 2, 0, 2, 2}, {U'╤', 2, 2, 0, 1}, {U'╥', 1, 1, 0, 2}, {U'╦', 2, 2, 0, 2}, {U'╧', 2, 2, 1, 0},
    {U'╨', 1, 1, 2, 0}, {U'╩', 2, 2, 2, 0}, {U'╪', 2, 2, 1, 1}, {U'╫', 1, 1, 2, 2}, {U'╬', 2, 2, 2, 2},
};

const Box* boxOf(char32_t ch) {
    auto at = std::find_if(std::begin(kBoxes), std::end(kBoxes), [&](const Box& b) { return b.ch == ch; });
    return at == std::end(kBoxes) ? nullptr : at;
}

// The centres of a line of this weight about the middle c.
std::vector<double> centres(int weight, double c) {
    if (weight == 1) return {c};
    if (weight == 2) return {c - (kGap + kStroke) / 2, c + (kGap + kStroke) / 2};
    return {};
}

// How far past the middle an arm reaches to meet the lines across it.
double reach(int weight) { return weight == 2 ? kGap / 2 + kStroke : weight == 1 ? kStroke / 2 : 0; }

void boxLines(const Box& b, double w, std::vector<CellRect>& out) {
    double cx = w / 2, cy = kCellHeight / 2;
    double half = kStroke / 2;
    double across = reach(std::max(b.up, b.down));
    double along = reach(std::max(b.left, b.right));
    for (double y : centres(b.left, cy)) out.push_back({0, y - half, cx + across, y + half});
    for (double y : centres(b.right, cy)) out.push_back({cx - across, y - half, w, y + half});
    for (double x : centres(b.up, cx)) out.push_back({x - half, 0, x + half, cy + along});
    for (double x : centres(b.down, cx)) out.push_back({x - half, cy - along, x + half, kCellHeight});
}

}  // namespace

bool isCellShape(char32_t ch) {
    if (ch < U'⌐') return false;  // the first of them
    static constexpr char32_t kBlocks[] = {U'█', U'▄', U'▀', U'▌', U'▐', U'░', U'▒', U'▓', U'■', U'⌐'};
    return boxOf(ch) || std::find(std::begin(kBlocks), std::end(kBlocks), ch) != std::end(kBlocks);
}

std::vector<CellRect> cellShape(char32_t ch, double w) {
    std::vector<CellRect> out;
    const double h = kCellHeight;
    if (const Box* b = boxOf(ch)) {
        boxLines(*b, w, out);
        return out;
    }
    switch (ch) {
    case U'█':
        out.push_back({0, 0, w, h});
        break;
    case U'▄':
        out.push_back({0, h / 2, w, h});
        break;
    case U'▀':
        out.push_back({0, 0, w, h / 2});
        break;
    case U'▌':
        out.push_back({0, 0, w / 2, h});
        break;
    case U'▐':
        out.push_back({w / 2, 0, w, h});
        break;
    case U'░':
        out.push_back({0, 0, w, h, 0.25});
        break;
    case U'▒':
        out.push_back({0, 0, w, h, 0.5});
        break;
    case U'▓':
        out.push_back({0, 0, w, h, 0.75});
        break;
    case U'■':
        out.push_back({0.2 * w, 2.5, 0.8 * w, 6.5});
        break;
    case U'⌐':  // a reversed not sign: the bar, and its stroke down on the left
        out.push_back({0.15 * w, 3.5, 0.85 * w, 3.5 + kStroke});
        out.push_back({0.15 * w, 3.5, 0.15 * w + kStroke, 6.5});
        break;
    default:
        break;
    }
    return out;
}

}  // namespace lpt2pdf
