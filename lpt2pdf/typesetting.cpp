#include "lpt2pdf/typesetting.h"

namespace lpt2pdf {

RunPlacement placeRun(const TextRun& run) {
    RunPlacement p;
    p.x = run.x * kPointsPerUnitX;
    p.top = run.y * kPointsPerUnitY;
    p.pitch = advance(run.style) * kPointsPerUnitX;
    p.cell = charWidth(run.style) * kPointsPerUnitX;
    switch (run.style.script) {
    case Script::None:
        p.baseline = p.top + kBaseline;
        p.height = kFontHeight;
        break;
    case Script::Super:
        p.baseline = p.top + kSuperBaseline;
        p.height = kScriptHeight;
        break;
    case Script::Sub:
        p.baseline = p.top + kSubBaseline;
        p.height = kScriptHeight;
        break;
    }
    return p;
}

}  // namespace lpt2pdf
