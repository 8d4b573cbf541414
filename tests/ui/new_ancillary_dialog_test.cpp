// The "Create New Ancillary" dialog driven through its Name field: names the
// game's files cannot hold are refused with a message and the dialog stays
// open; a name that differs from another only in letter case is asked about.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <string>

#include "model/records.h"
#include "scripted_services.h"
#include "support/temp_folder.h"
#include "texts/new_ancillary.h"
#include "ui/new_ancillary_dialog.h"

using namespace orvale;
using namespace orvale::ui;

namespace {

// Both paths are relative to the temporary game folder; the constructor writes the two files and
// filesUntouched() reads them back.
constexpr std::string_view kEnums = "data/export_descr_ancillary_enums.txt";
constexpr std::string_view kTexts = "data/text/export_ancillaries.txt";

// The dialog is the last field, so it is destroyed first, while the state, records, services and
// folder handed to its constructor still exist. Keep that order when adding fields.
class Fixture {
public:
    Fixture()
    {
        // One ancillary takes three lines here: its name, then the name with "_desc" and with
        // "_effects_desc". The entry matches the "actor" record appended below, so the dialog
        // starts from a list and a file that agree.
        folder.write(kEnums, "actor\r\nactor_desc\r\nactor_effects_desc\r\n");
        // These two bytes are the UTF-16 little-endian byte order mark, so the text file exists
        // but holds no entry yet.
        folder.write(kTexts, std::string("\xFF\xFE", 2));
        records.append(BuildNewAncillary("actor"));
        dialog = std::make_unique<NewAncillaryDialog>(state, folder.path(), records, services);
        dialog->show();
    }

    // Replaces the whole name and clicks Create. insert() overwrites the selection in one step, as
    // a paste would, so characters outside Latin-1 reach the field too.
    void create(const QString& typed)
    {
        dialog->nameField->setFocus();
        dialog->nameField->selectAll();
        dialog->nameField->insert(typed);
        QTest::mouseClick(dialog->createButton, Qt::LeftButton);
    }

    // Compares bytes with what the constructor wrote, so the two places have to change together.
    [[nodiscard]] bool filesUntouched() const
    {
        return folder.read(kEnums) == "actor\r\nactor_desc\r\nactor_effects_desc\r\n" &&
               folder.read(kTexts) == std::string("\xFF\xFE", 2);
    }

    test::TempFolder folder;
    RecordList records;
    test::ScriptedServices services;
    NewAncillaryDialogState state;
    std::unique_ptr<NewAncillaryDialog> dialog;
};

}  // namespace

class NewAncillaryDialogTest : public QObject {
    Q_OBJECT

private slots:
    void namesTheFilesCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("typographic apostrophe")
            << QString::fromUtf16(u"Test\u2019s")
            << QStringLiteral("The name holds the character U+2019, which the game's 8-bit files cannot hold: they "
                              "hold characters up to U+00FF. Remove or replace it, then try again.");
        QTest::newRow("closing brace")
            << QStringLiteral("x}y")
            << QStringLiteral("The name \"x}y\" cannot be used: a name holds no \"{\" or \"}\", which mark the keys "
                              "of the display-text file. Remove them, then try again.");
        QTest::newRow("opening brace")
            << QStringLiteral("a{b")
            << QStringLiteral("The name \"a{b\" cannot be used: a name holds no \"{\" or \"}\", which mark the keys "
                              "of the display-text file. Remove them, then try again.");
    }

    void namesTheFilesCannotHoldAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f;
        f.create(typed);
        // A failed QCOMPARE returns from the test, so messages[0] below is read only when there is
        // exactly one message.
        QCOMPARE(f.services.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(f.services.messages[0]), message);
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.dialog->nameField->text(), typed);
        QVERIFY(f.filesUntouched());
    }

    void aNameDifferingOnlyInLetterCaseIsAskedAbout()
    {
        Fixture f;
        // Each question takes one answer off the script, so the No serves the first click and a
        // new answer is needed for the second.
        f.services.answers = {false};
        f.create(QStringLiteral("Actor"));
        QCOMPARE(f.services.questions.size(), std::size_t{1});
        QVERIFY(f.services.questions[0].find("\"actor\" already exists") != std::string::npos);
        QVERIFY(f.dialog->isVisible());
        QVERIFY(f.filesUntouched());

        f.services.answers = {true};
        // The name is still in the field, so the second click asks the same question again; with
        // the first one still recorded the count is two.
        QTest::mouseClick(f.dialog->createButton, Qt::LeftButton);
        QCOMPARE(f.services.questions.size(), std::size_t{2});
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int{QDialog::Accepted});
        QCOMPARE(f.state.record().name.str(), std::string("Actor"));
        QVERIFY(f.services.messages.empty());
        // The new entry is appended in its own spelling and the three "actor" lines stay as they
        // were.
        QVERIFY(f.folder.read(kEnums) ==
                "actor\r\nactor_desc\r\nactor_effects_desc\r\nActor\r\nActor_desc\r\nActor_effects_desc\r\n");
    }

    void latin1LettersAreTakenAsTheirBytes()
    {
        Fixture f;
        f.create(QString::fromUtf16(u"Caf\u00E9"));
        QVERIFY(f.services.messages.empty());
        QVERIFY(!f.dialog->isVisible());
        // U+00E9 becomes the single byte E9, so the stored name has four bytes; in UTF-8 it would
        // have five.
        QCOMPARE(f.state.record().name.str(), std::string("Caf\xE9"));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the generated .moc file has to be included
// after it, or its meta-object code would be absent at link time.
QTEST_MAIN(NewAncillaryDialogTest)
#include "new_ancillary_dialog_test.moc"
