// The "Edit Descriptions" dialog driven through its fields as a user would,
// on a small display-text file: what Save writes, unit for unit, and what it
// refuses, with every message recorded instead of shown.
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QtTest>

#include <string>

#include "platform/replace_file.h"
#include "scripted_services.h"
#include "support/fake_window.h"
#include "support/temp_folder.h"
#include "texts/descriptions_dialog_state.h"
#include "ui/descriptions_dialog.h"
#include "ui/text_codec.h"

using namespace orvale;
using namespace orvale::ui;

namespace {

// The path is relative to the temporary folder. Tests append ".bak" to it to reach the copy that a
// save leaves beside the file.
constexpr std::string_view kTexts = "data/text/export_ancillaries.txt";

// The bytes of a file, its code units shown, for a failure's message.
QByteArray shown(const std::string& bytes)
{
    // The loop starts at byte 2 to step over the byte order mark and takes two bytes at a time; a
    // lone byte at the end is left out.
    QString units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended, which
        // would overwrite the high half of the unit.
        const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
        // Printable ASCII stands for itself and any other unit is written in hexadecimal, so a
        // no-break space shows as <a0> and a line end as <d><a>. A difference in invisible
        // characters can then be read in the failure message.
        units += (u >= 0x20 && u < 0x7F) ? QString(QChar(u)) : QStringLiteral("<%1>").arg(int{u}, 0, 16);
    }
    return units.toUtf8();
}

// Builds the bytes the file should hold: the mark FF FE, then each unit with its low byte first.
// U+2029, for example, becomes 29 20.
std::string utf16(std::u16string_view units)
{
    std::string out = "\xFF\xFE";
    for (const char16_t u : units) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// A file whose texts hold every character that QPlainTextEdit::toPlainText
// would change, a \n in the game's notation, and a text longer than its field.
const std::u16string kName = u"Caf\u00E9\u00A0Noir";
// The doubled backslash puts two units in the text, a backslash and an n. The separators and
// U+FDD0 and U+FDD1 are single units that toPlainText would turn into real line breaks.
const std::u16string kDescription = u"First\u2029second half\u2028with\uFDD0odd\uFDD1breaks\\nand a \u2026";
const std::u16string kLongEffects = std::u16string(271, u'e') + u"\u00A0end!";  // 276 units
// The tests find each text in here by searching for its constant, so the name and description
// written out again must match kName and kDescription exactly and occur once. The name stands on
// its key's line, the other two on the line below their key; the comments and the beta entry
// between them show whether a save disturbs its surroundings.
const std::u16string kFile = u"\u00AC comment\r\n\r\n{alpha}\tCaf\u00E9\u00A0Noir\r\n\u00AC note\r\n\r\n"
                             u"{alpha_desc}\r\nFirst\u2029second half\u2028with\uFDD0odd\uFDD1breaks\\nand a \u2026\r\n"
                             u"\r\n\u00AC---------------\r\n\r\n{beta} Beta\r\n\r\n\u00AC effects\r\n{alpha_effects_desc}\r\n" +
                             kLongEffects + u"\r\n\r\n";

// One dialog on its own temporary folder, opened for the three alpha keys. The constructor writes
// the file, keeps its bytes in `before`, lets the state read it and then shows the dialog without
// blocking, so a test can drive the fields itself. If Open fails, `dialog` stays null.
class Fixture {
public:
    explicit Fixture(std::u16string_view file = kFile)
    {
        folder.write(kTexts, utf16(file));
        before = folder.read(kTexts);
        state = std::make_unique<DescriptionsDialogState>(folder.path(), "alpha", "alpha_desc", "alpha_effects_desc");
        if (!state->Open(services)) return;
        dialog = std::make_unique<DescriptionsDialog>(*state, services);
        dialog->show();
    }

    // The user clicks at the end of `field` and types `text`.
    static void typeAtEnd(QPlainTextEdit* field, const QString& text)
    {
        // The cursor is moved explicitly because typing goes in wherever it stands, and a
        // selection would be replaced.
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, text);
    }

    // The dialog runs through show() and not exec(), so its outcome is read from the object
    // afterwards: it must be hidden and its result must be Accepted. Cancel hides it too but
    // leaves another result.
    [[nodiscard]] bool accepted() const { return !dialog->isVisible() && dialog->result() == QDialog::Accepted; }

    // Members are destroyed in reverse order. The dialog is built on references to the state and
    // the services, so it must stay declared after both.
    test::TempFolder folder;
    test::ScriptedServices services;
    std::string before;
    std::unique_ptr<DescriptionsDialogState> state;
    std::unique_ptr<DescriptionsDialog> dialog;
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Every test that needs a dialog builds its own Fixture, so no file or
// typed text carries over.
class DescriptionsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void saveWithNothingTypedWritesNothing()
    {
        Fixture f;
        QVERIFY(f.dialog);
        // What the fields would give back through toPlainText is not what
        // the file holds.
        QVERIFY(f.dialog->nameText->toPlainText() != fromUnits(kName));
        QVERIFY(f.dialog->descriptionText->toPlainText() != fromUnits(kDescription));
        // The state was given the keys without braces; the dialog shows them as they stand in the
        // file.
        QCOMPARE(f.dialog->nameKey->text(), QStringLiteral("{alpha}"));
        QCOMPARE(f.dialog->effectsKey->text(), QStringLiteral("{alpha_effects_desc}"));
        QTest::mouseClick(f.dialog->saveButton, Qt::LeftButton);
        QVERIFY(f.services.messages.empty());
        QVERIFY(f.accepted());
        QVERIFY(f.folder.read(kTexts) == f.before);
        // Equal bytes alone could also come from rewriting the same content. The absence of a
        // backup shows that the save did not replace the file.
        QVERIFY(!f.folder.exists(std::string(kTexts) + ".bak"));
    }

    void typingOneCharacterChangesOnlyThatTextsLine_data()
    {
        // The number is an index into the two parallel arrays of the test, `edits` and `texts`, so
        // their order and these rows must agree.
        QTest::addColumn<int>("field");
        QTest::newRow("display name") << 0;
        QTest::newRow("description") << 1;
        QTest::newRow("effects description, longer than its room") << 2;
    }

    void typingOneCharacterChangesOnlyThatTextsLine()
    {
        QFETCH(int, field);
        Fixture f;
        QPlainTextEdit* edits[] = {f.dialog->nameText, f.dialog->descriptionText, f.dialog->effectsText};
        const std::u16string texts[] = {kName, kDescription, kLongEffects};
        if (field == 2) {
            // Full at its loaded length: a character goes in only where one went out.
            Fixture::typeAtEnd(edits[field], QStringLiteral("?"));
            QCOMPARE(DescriptionsDialog::fieldText(*edits[field]).size(), qsizetype(276));
            // Backspace takes off the final "!", going from 276 units to 275, which leaves room
            // for exactly the one x typed next.
            QTest::keyClick(edits[field], Qt::Key_Backspace);
        }
        Fixture::typeAtEnd(edits[field], QStringLiteral("x"));
        QTest::mouseClick(f.dialog->saveButton, Qt::LeftButton);
        QVERIFY(f.services.messages.empty());
        QVERIFY(f.accepted());
        std::u16string typed = texts[field];
        // Mirrors the Backspace above: the expected effects text loses its "!" before the x is
        // added, while the other two texts only grow.
        if (field == 2) typed.pop_back();
        typed += u"x";
        std::u16string expected = kFile;
        expected.replace(expected.find(texts[field]), texts[field].size(), typed);
        QCOMPARE(shown(f.folder.read(kTexts)), shown(utf16(expected)));
        // The backup must hold the bytes from before the save, not the new ones.
        QVERIFY(f.folder.read(std::string(kTexts) + ".bak") == f.before);
    }

    void enterTypesTheGamesLineBreak()
    {
        Fixture f;
        f.dialog->descriptionText->setFocus();
        f.dialog->descriptionText->moveCursor(QTextCursor::End);
        // Both the main Return key and Shift with the keypad's Enter are tried. Each must put in
        // the two characters \n, not a real line break, so the field ends in \n\nmore.
        QTest::keyClick(f.dialog->descriptionText, Qt::Key_Return);
        QTest::keyClick(f.dialog->descriptionText, Qt::Key_Enter, Qt::ShiftModifier);
        QTest::keyClicks(f.dialog->descriptionText, QStringLiteral("more"));
        QVERIFY2(f.dialog->isVisible(), "Enter in a text field does not press Save");
        QVERIFY(DescriptionsDialog::fieldText(*f.dialog->descriptionText).endsWith(QStringLiteral("\\n\\nmore")));
        QTest::mouseClick(f.dialog->saveButton, Qt::LeftButton);
        QVERIFY(f.accepted());
        std::u16string expected = kFile;
        expected.insert(expected.find(kDescription) + kDescription.size(), u"\\n\\nmore");
        QVERIFY(f.folder.read(kTexts) == utf16(expected));
    }

    void aPastedLineBreakIsWrittenAsTheNotation()
    {
        Fixture f(u"{alpha} A\r\n{alpha_desc}\r\nd\r\n{alpha_effects_desc}\r\ne\r\n");
        f.dialog->effectsText->moveCursor(QTextCursor::End);
        // insertPlainText brings in a real line break without any key press, so this covers a path
        // that the handling of the Enter key does not see. After the loaded "e" the file must hold
        // e1\n2 on one line.
        f.dialog->effectsText->insertPlainText(QStringLiteral("1\n2"));
        QTest::mouseClick(f.dialog->saveButton, Qt::LeftButton);
        QVERIFY(f.accepted());
        QVERIFY(f.folder.read(kTexts) == utf16(u"{alpha} A\r\n{alpha_desc}\r\nd\r\n{alpha_effects_desc}\r\ne1\\n2\r\n"));
    }

    void eachFieldTakesAtMostItsLimitAndSaysSo()
    {
        Fixture f(u"{alpha} A\r\n{alpha_desc}\r\nd\r\n");
        QVERIFY(f.dialog->nameText->toolTip().contains(QStringLiteral("62")));
        QVERIFY(f.dialog->descriptionText->toolTip().contains(QStringLiteral("254")));
        f.dialog->nameText->moveCursor(QTextCursor::End);
        f.dialog->nameText->insertPlainText(QString(100, QLatin1Char('n')));
        // The loaded "A" counts towards the limit of 62, so 61 of the 100 inserted letters are
        // kept.
        QCOMPARE(DescriptionsDialog::fieldText(*f.dialog->nameText), QStringLiteral("A") + QString(61, QLatin1Char('n')));
        // A surrogate pair that would end past the limit is not split.
        f.dialog->descriptionText->moveCursor(QTextCursor::End);
        f.dialog->descriptionText->insertPlainText(QString(252, QLatin1Char('d')) + QString::fromUtf16(u"\U0001F600"));
        // The loaded "d" and 252 more make 253 units. The pair needs two and would end at 255,
        // past 254, so it is left out whole although one unit was still free.
        QCOMPARE(DescriptionsDialog::fieldText(*f.dialog->descriptionText).size(), qsizetype(253));

        Fixture longer;
        // A text loaded longer than the usual limit raises the limit of its field to its own
        // length, here 276.
        QVERIFY(longer.dialog->effectsText->toolTip().contains(QStringLiteral("276")));
    }

    void aTypedKeyIsRefusedAndTheDialogStaysOpenWithItsText()
    {
        Fixture f;
        f.dialog->descriptionText->selectAll();
        QTest::keyClicks(f.dialog->descriptionText, QStringLiteral("Keeps {gold} safe"));
        QTest::mouseClick(f.dialog->saveButton, Qt::LeftButton);
        QCOMPARE(f.services.messages.size(), std::size_t{1});
        // rfind with position 0 tests only the start of the message, so its remaining words may
        // change. The count is checked first because a failed QCOMPARE leaves the test before the
        // element is read.
        QVERIFY(f.services.messages[0].rfind("The description holds \"{\"", 0) == 0);
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(DescriptionsDialog::fieldText(*f.dialog->descriptionText), QStringLiteral("Keeps {gold} safe"));
        QVERIFY(f.folder.read(kTexts) == f.before);
    }

    void aFailedSaveKeepsTheDialogOpenWithItsTexts()
    {
        Fixture f;
        Fixture::typeAtEnd(f.dialog->nameText, QStringLiteral(" II"));
        // The plan makes the replacement of the file fail during the click. It is cleared before
        // any check, since a failing check returns at once and would leave the fault on for later
        // tests.
        platform::setFaultPlan({.failReplace = true});
        QTest::mouseClick(f.dialog->saveButton, Qt::LeftButton);
        platform::clearFaultPlan();
        QVERIFY(orvale::test::withoutWriteReasons(f.services.messages) == std::vector<std::string>{"Failed to save, could not open file " +
                                                                f.folder.path() + "data\\text\\export_ancillaries.txt"});
        QVERIFY(f.dialog->isVisible());
        QVERIFY(DescriptionsDialog::fieldText(*f.dialog->nameText).endsWith(QStringLiteral(" II")));
        QVERIFY(f.folder.read(kTexts) == f.before);

        // The same dialog is saved again with nothing retyped, which shows that the failed attempt
        // left both the fields and the state fit for another try.
        QTest::mouseClick(f.dialog->saveButton, Qt::LeftButton);
        QVERIFY(f.accepted());
        std::u16string expected = kFile;
        expected.insert(expected.find(kName) + kName.size(), u" II");
        QVERIFY(f.folder.read(kTexts) == utf16(expected));
    }

    void cancelWritesNothing()
    {
        Fixture f;
        Fixture::typeAtEnd(f.dialog->effectsText, QStringLiteral("zz"));
        QTest::mouseClick(f.dialog->cancelButton, Qt::LeftButton);
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(f.folder.read(kTexts) == f.before);
    }

    void pathsInMessagesAreShownAsTheSystemWritesThem()
    {
        const std::string folder = "/home/me/my mod/";
        const std::string message = "Failed to save, could not open file " + folder + "data\\text\\export_ancillaries.txt";
        // Only strings are involved, so the folder need not exist. The folder's part arrives with
        // slashes and the rest with backslashes, and the result must use one separator throughout.
        QCOMPARE(messageText(message, folder),
                 QStringLiteral("Failed to save, could not open file ") +
                     QDir::toNativeSeparators(QStringLiteral("/home/me/my mod/data/text/export_ancillaries.txt")));
        QVERIFY(!messageText(message, folder).contains(QLatin1Char('\\')));
    }
};

// The macro supplies main with a QApplication, which widgets need. The generated file included
// below it is required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(DescriptionsDialogTest)
#include "descriptions_dialog_test.moc"
