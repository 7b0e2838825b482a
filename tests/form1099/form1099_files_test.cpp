// RECIP.DAT and BUSI.DAT through the program's own file operations: layouts, states, the
// place of a new recipient, and the business line written and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "form1099/business_file.h"
#include "form1099/recipient_file.h"
#include "tests/form1099/form1099_test_support.h"

using namespace conlib;
using namespace form1099;
using namespace form1099_test;
using testing_support::errorFrom;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class Form1099Files : public testing_support::LibraryTest {
protected:
    RunState st;
    void SetUp() override {
        LibraryTest::SetUp();
        st.recipientFileName = "A:RECIP.DAT";
    }
    std::string recipients() const { return readFile(dir.file("RECIP.DAT")); }
};

std::string liveRecord(const std::string& name) {
    Recipient r;
    r.name = name;
    return recordOf(r);
}

}  // namespace

TEST_F(Form1099Files, TheRecipientFieldsLieWhereTheLayoutSays) {
    openRecipientFile(st);
    const RecipientRecord& r = st.recipient;
    const Field* fields[] = {&r.name,
                             &r.street,
                             &r.city,
                             &r.state,
                             &r.zip,
                             &r.rents,
                             &r.royalties,
                             &r.ssn,
                             &r.prizes,
                             &r.federalWithholding,
                             &r.fishingBoat,
                             &r.medical,
                             &r.nonemployeeComp,
                             &r.directSales};
    const int offsets[] = {0, 20, 40, 55, 57, 67, 77, 87, 98, 108, 118, 128, 138, 148};
    const int widths[] = {20, 20, 15, 2, 10, 10, 10, 11, 10, 10, 10, 10, 10, 1};
    for (std::size_t k = 0; k < std::size(fields); ++k) {
        EXPECT_EQ(fields[k]->offset, offsets[k]) << k;
        EXPECT_EQ(fields[k]->width, widths[k]) << k;
    }
}

TEST_F(Form1099Files, AnAmountIsItsSingleAndSixBlanksAndReadsBackTheSame) {
    openRecipientFile(st);
    for (float v : {1234.56f, 0.0f, -1.0f, 0.5f, 99999.99f, 1e-3f}) {
        setAmount(st.recipient.rents, v);
        EXPECT_EQ(fieldText(st.recipient.rents), amount(v)) << v;
        writeRecipient(st, 1);
        setAmount(st.recipient.rents, 42);
        readRecipient(st, 1);
        EXPECT_EQ(amountOf(st.recipient.rents), v);
    }
    setAmount(st.recipient.rents, 1234.56f);
    EXPECT_EQ(fieldText(st.recipient.rents), std::string("\xEC\x51\x1A\x8B      ", 10));
    EXPECT_EQ(errorFrom([&] { setAmount(st.recipient.rents, std::numeric_limits<float>::infinity()); }), 6);
}

TEST_F(Form1099Files, RecordStatesAreToldByTheName) {
    EXPECT_EQ(stateOfName(std::string(20, '\0')), RecordState::Empty);
    EXPECT_EQ(stateOfName(std::string(20, '\x0F')), RecordState::Deleted);
    EXPECT_EQ(stateOfName(pad("SMITH", 20)), RecordState::Live);
    EXPECT_EQ(stateOfName(std::string(19, '\0') + "X"), RecordState::Live);
    EXPECT_EQ(stateOfName(std::string(19, '\x0F') + std::string(1, '\0')), RecordState::Live);
    EXPECT_EQ(stateOfName(std::string(20, ' ')), RecordState::Live);
    openRecipientFile(st);
    readRecipient(st, 5);
    EXPECT_EQ(recordState(st), RecordState::Empty);
}

TEST_F(Form1099Files, DeletingKeepsOnlyCompensationAndTheFlag) {
    const std::string live = recordOf(Recipient{});
    writeFile(dir.file("RECIP.DAT"), live);
    openRecipientFile(st);
    readRecipient(st, 1);
    markDeleted(st);
    writeRecipient(st, 1);
    EXPECT_EQ(recipients(), deletedFormOf(live));
    EXPECT_EQ(recipients().substr(138), live.substr(138));
    readRecipient(st, 1);
    EXPECT_EQ(recordState(st), RecordState::Deleted);
}

TEST_F(Form1099Files, ANewRecipientTakesTheFirstEmptyOrDeletedPlace) {
    struct Case {
        std::string file;
        int place;
    };
    const std::string del = deletedFormOf(liveRecord("GONE"));
    const Case cases[] = {
        {"", 1},
        {liveRecord("A"), 2},
        {liveRecord("A") + liveRecord("B") + liveRecord("C"), 4},
        {liveRecord("A") + del + liveRecord("C"), 2},
        {del + del, 1},
        {liveRecord("A") + std::string(149, '\0') + liveRecord("C"), 2},
    };
    for (const Case& c : cases) {
        writeFile(dir.file("RECIP.DAT"), c.file);
        openRecipientFile(st);
        EXPECT_EQ(placeForNewRecipient(st), c.place);
        closeFile(recipientChannel);
    }
}

TEST_F(Form1099Files, OpeningCreatesTheFileAndStartsBeforeRecordOne) {
    openRecipientFile(st);
    EXPECT_TRUE(std::filesystem::exists(dir.file("RECIP.DAT")));
    EXPECT_EQ(recipients(), "");
    closeFile(recipientChannel);
    writeFile(dir.file("RECIP.DAT"), liveRecord("FIRST") + liveRecord("SECOND"));
    openRecipientFile(st);
    readRecipient(st, 2);
    // Opening again starts over.
    openRecipientFile(st);
    readNextRecipient(st);
    EXPECT_EQ(lastRecipientNumber(), 1);
    EXPECT_EQ(fieldText(st.recipient.name), pad("FIRST", 20));
}

TEST_F(Form1099Files, TheBusinessLineWithEverythingEmpty) {
    writeBusinessData(st);
    EXPECT_EQ(readFile(dir.file("BUSI.DAT")),
              "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",0,0,0,0,0,0,0,0,0\r\n\x1a");
}

TEST_F(Form1099Files, TheBusinessLineReadsBackWhole) {
    BusinessData& d = st.business;
    d.businessName = "ACME, INC.";
    d.employerId = "12-3456789";
    d.businessStreet = " 12 MAIN ST ";
    d.businessCity = "SPRINGFIELD";
    d.county = "";
    d.businessState = "MO";
    d.businessZip = "65801";
    d.reservedText1 = "R1";
    d.reservedText2 = "";
    d.year = "1991";
    d.accountNumber = "A,B";
    d.reservedNumbers = {1, 2.5f, -3, 0, 0, 0, 0, 0, 0.25f};
    writeBusinessData(st);
    EXPECT_EQ(readFile(dir.file("BUSI.DAT")),
              "\"ACME, INC.\",\"12-3456789\",\" 12 MAIN ST \",\"SPRINGFIELD\",\"\",\"MO\",\"65801\","
              "\"R1\",\"\",\"1991\",\"A,B\",1,2.5,-3,0,0,0,0,0,.25\r\n\x1a");
    const BusinessData written = d;
    st.business = BusinessData{};
    readBusinessData(st, MainMenu);
    const BusinessData& back = st.business;
    EXPECT_EQ(back.businessName, "ACME, INC.");
    EXPECT_EQ(back.businessStreet, " 12 MAIN ST ");
    EXPECT_EQ(back.accountNumber, "A,B");
    EXPECT_EQ(back.reservedText1, "R1");
    EXPECT_EQ(back.year, "1991");
    EXPECT_EQ(back.reservedNumbers, written.reservedNumbers);
    EXPECT_EQ(businessItems(back), businessItems(written));
}

TEST_F(Form1099Files, ALineWrittenElsewhereWithoutTheEndByteReads) {
    writeFile(dir.file("BUSI.DAT"),
              "\"N\",\"E\",\"S\",\"C\",\"CO\",\"ST\",\"Z\",\"\",\"\",\"1990\",\"\",0,0,0,0,0,0,0,0,0\r\n");
    readBusinessData(st, MainMenu);
    EXPECT_EQ(st.business.businessName, "N");
    EXPECT_EQ(st.business.year, "1990");
    // The file was closed: it can be read again at once.
    readBusinessData(st, MainMenu);
    EXPECT_EQ(st.business.county, "CO");
}

TEST_F(Form1099Files, AMissingOrShortBusinessFileRaisesItsError) {
    st.business.businessName = "KEPT";
    EXPECT_EQ(errorFrom([&] { readBusinessData(st, BusinessDataDisplay); }), 53);
    EXPECT_EQ(st.businessRetry, BusinessDataDisplay);
    EXPECT_EQ(st.business.businessName, "KEPT");
    writeFile(dir.file("BUSI.DAT"), "\"ONLY\",\"TEN\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"1990\"\r\n");
    EXPECT_EQ(errorFrom([&] { readBusinessData(st, MainMenu); }), 62);
    EXPECT_EQ(st.business.businessName, "KEPT");
    // The half-read file does not stay in the way of the next read.
    writeFile(dir.file("BUSI.DAT"),
              "\"N\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"1990\",\"\",0,0,0,0,0,0,0,0,0\r\n");
    readBusinessData(st, MainMenu);
    EXPECT_EQ(st.business.businessName, "N");
}

TEST_F(Form1099Files, BusinessDataLivesInTheStartDirectoryNotOnTheDataDrive) {
    testing_support::TempDir driveB;
    settings.driveDirs[1] = driveB.path.string();
    stopRuntime();
    Backend b;
    b.present = [](const Screen&) {};
    b.readKey = [](int) -> std::string { throw ProgramEnd{EndReason::ScriptEnd, ""}; };
    startRuntime(b, settings);
    st.dataDrive = "B";
    st.recipientFileName = "B:RECIP.DAT";
    writeBusinessData(st);
    openRecipientFile(st);
    EXPECT_TRUE(std::filesystem::exists(dir.file("BUSI.DAT")));
    EXPECT_FALSE(std::filesystem::exists(driveB.file("BUSI.DAT")));
    EXPECT_TRUE(std::filesystem::exists(driveB.file("RECIP.DAT")));
}
