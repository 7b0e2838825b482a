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

namespace {

bool takesRecipients(const std::string& file) {
    return mayBeRecipientFile(file.size(), std::string_view(file).substr(0, 149));
}

// Text padded with blank lines to a whole number of records, so that its first record and not
// its length is what is judged.
std::string inWholeRecords(std::string text) {
    text.resize((text.size() / 149 + 1) * 149, '\n');
    return text;
}

}  // namespace

TEST(Form1099RecipientFileCheck, EveryRecordTheProgramWritesIsTakenForARecipientFile) {
    // Written by the program: two recipients added (amounts typed and left empty), the first
    // changed with odd answers (a negative rent, an amount in exponent form, another number,
    // a direct-sales answer that is no Y or N), the second deleted.
    Program p;
    Recipient other;
    other.name = "ACME";
    other.amounts = {"", "", "", "", "", "", ""};
    other.directSales = "N";
    const std::string add = toMainMenu + "{F1}{F1}" + addKeys(Recipient{}) + "Y" + addKeys(other) + "Y";
    p.run(add);
    const std::string added = p.recipients();
    ASSERT_EQ(added, recordOf(Recipient{}) + recordOf(other));
    p.run(toMainMenu + "{F1}{F2}1{Enter}7{Enter}-99999{Enter}12{Enter}6E3{Enter}6{Enter}999-00-1234{Enter}"
                       "14{Enter}Q{Enter}2{Enter}{Enter}");
    const std::string changed = p.recipients();
    ASSERT_EQ(changed.substr(87, 11), "999-00-1234");
    ASSERT_EQ(changed.substr(148, 1), "Q");
    p.run(toMainMenu + "{F1}{F3}{F10}2{Enter}YES{Enter}");
    const std::string deleted = p.recipients();
    ASSERT_EQ(deleted.substr(149), deletedFormOf(recordOf(other)));
    // An employer identification number, added and changed to another.
    Program q;
    Recipient business = other;
    business.ssn = "36-4827719";
    q.run(toMainMenu + "{F1}{F1}" + addKeys(business) + "Y");
    const std::string einAdded = q.recipients();
    ASSERT_EQ(einAdded, recordOf(business));
    q.run(toMainMenu + "{F1}{F2}1{Enter}6{Enter}07-1234567{Enter}");
    const std::string einChanged = q.recipients();
    ASSERT_EQ(einChanged.substr(87, 11), "07-1234567 ");
    for (const std::string& file : {added, changed, deleted, einAdded, einChanged}) {
        EXPECT_TRUE(takesRecipients(file));
        for (std::size_t at = 0; at < file.size(); at += 149) {
            const std::string record = file.substr(at, 149);
            EXPECT_TRUE(takesRecipients(record + file)) << testing::PrintToString(record);
        }
    }
    // A new file, an empty one, records never written.
    EXPECT_TRUE(takesRecipients(""));
    EXPECT_TRUE(takesRecipients(std::string(149, '\0')));
    EXPECT_TRUE(takesRecipients(std::string(std::size_t{2} * 149, '\0') + added));
}

TEST(Form1099RecipientFileCheck, FilesThatHoldNoRecipientsAreRefused) {
    const std::string record = recordOf(Recipient{});
    auto with = [&record](std::size_t at, const std::string& bytes) {
        std::string r = record;
        r.replace(at, bytes.size(), bytes);
        return r;
    };
    const std::string csv = "name,ssn,rents\nJOHN SMITH,123-45-6789,1234.56\n";
    const std::string script =
        "#!/bin/sh\n# Copies the recipients to the backup drive.\ncp RECIP.DAT /mnt/b/\n";
    const std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"a table of text", csv},
        {"a table of text in whole records", inWholeRecords(csv)},
        {"a shell script in whole records", inWholeRecords(script)},
        {"a PDF in whole records", inWholeRecords(pdf)},
        {"148 bytes of a record", record.substr(0, 148)},
        {"150 bytes", record + "\n"},
        {"149 blanks", std::string(149, ' ')},
        {"a record never written with a byte", std::string(148, '\0') + "x"},
        {"rents not followed by blanks", with(71, "x")},
        {"compensation not followed by blanks", with(147, "x")},
        {"a number without its hyphens", with(87, "123456789  ")},
        {"an employer number without the blank after it", with(87, "36-48277190")},
        {"an employer number with a letter", with(87, "36-482771X ")},
        {"an employer number with its hyphen elsewhere", with(87, "364-827719 ")},
        {"letters with a hyphen third", with(87, "AB-CDEFGHI ")},
    };
    for (const auto& c : cases) EXPECT_FALSE(takesRecipients(c.file)) << c.what;
    EXPECT_TRUE(takesRecipients(record));
}
