// The "Edit Trigger" dialog driven through its controls as a user would:
// clicks, typing and selections, with every message recorded instead of
// shown.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "scripted_services.h"
#include "triggers/trigger_editor.h"
#include "ui/trigger_editor_dialog.h"

using namespace orvale;
using namespace orvale::ui;

namespace {

// Builds a record whose trigger is called "trigger_" plus the name. The conditions are appended in
// order, so condition(i) of the trigger is conditions[i], which the tests rely on when they read
// rows back.
AncillaryRecord ancillary(const char* name, const char* event, const std::vector<std::string>& conditions,
                          const char* chance = "10")
{
    AncillaryRecord r;
    r.name = name;
    r.trigger.name = std::string("trigger_") + name;
    r.trigger.whenToTest = event;
    r.trigger.chance = chance;
    for (const std::string& c : conditions) r.trigger.appendCondition(c);
    return r;
}

// 8-bit texts by value, so that comparing them compares their bytes.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Gives the conditions as stored, in trigger order, one QChar for each byte, so that a failed
// comparison prints them.
QStringList conditionsOf(const TriggerRecord& trigger)
{
    QStringList out;
    for (int i = 0; i < trigger.conditionCount(); ++i) out << latin1(trigger.condition(i));
    return out;
}

QStringList textsOf(const std::vector<std::string>& texts)
{
    QStringList out;
    for (const std::string& t : texts) out << latin1(t);
    return out;
}

QStringList entries(const QListView& view)
{
    QStringList list;
    for (int row = 0; row < view.model()->rowCount(); ++row) list << view.model()->index(row, 0).data().toString();
    return list;
}

// Gives the first selected row, or -1 when nothing is selected.
int selectedRow(const QListView& view)
{
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// The user clicks the entry `text` of a list.
void click(QListView* view, const QString& text)
{
    const int row = static_cast<int>(entries(*view).indexOf(text));
    // On failure this returns from click() alone. The test is marked as failed, but the calling
    // function carries on with its next line.
    QVERIFY2(row >= 0, qPrintable(text));
    const QModelIndex index = view->model()->index(row, 0);
    // visualRect() is in viewport coordinates, so an entry scrolled out of sight would be clicked
    // outside the viewport. Scrolling first makes the centre point hit the row.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // keyClicks() with an empty text sends no key and would leave the old text selected but in
    // place, so Delete clears it. With other texts the first key replaces the selection.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// The user replaces the full text with `lines`, pressing Return between them.
void typeLines(QPlainTextEdit* field, const QStringList& lines)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Return goes between lines and not before the first, so n lines take n - 1 Returns. An
        // empty string in the list gives two Returns in a row, which is a blank line.
        if (i > 0) QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, lines[i]);
    }
}

// The user puts `text` at the end of a field, as a paste would.
void pasteAtEnd(QPlainTextEdit* field, const QString& text)
{
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    field->insertPlainText(text);
}

void pasteAtEnd(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // Moving to the end with false also drops any selection; otherwise insert() would replace the
    // selected text rather than add to it.
    edit->end(false);
    edit->insert(text);
}

// The common tail of the refusals. The tests put the place and the character in front of it, as in
// "The chance holds the character U+2019".
const QString kUnwritableRest = QStringLiteral(
    ", which the definitions file cannot hold: it holds 8-bit text, characters up to U+00FF. Remove or replace it, "
    "then try again.");

}  // namespace

class TriggerDialogTest : public QObject {
    Q_OBJECT

    RecordList records;
    std::vector<std::string> events{"CharacterTurnStart", "PostBattle", "CharacterTurnEnd"};
    test::ScriptedServices services;
    std::unique_ptr<TriggerEditor> editor;
    // Built on *editor, so it is declared after the editor and destroyed before it.
    std::unique_ptr<TriggerEditorDialog> dialog;

    // "Edit Trigger" on the ancillary `name`.
    TriggerEditorDialog& open(const char* name)
    {
        // The old dialog goes first because it was built on the editor that the next line
        // replaces.
        dialog.reset();
        editor = std::make_unique<TriggerEditor>(records[records.findByName(name)], events, records, services);
        dialog = std::make_unique<TriggerEditorDialog>(*editor);
        dialog->show();
        // Only messages caused by the test's own actions are left to compare afterwards.
        services.messages.clear();
        return *dialog;
    }
    // Clicks "OK"; true when the dialog closed with OK.
    bool ok()
    {
        // Closing hides the dialog but does not destroy it, so its result can still be read here.
        QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        return !dialog->isVisible() && dialog->result() == QDialog::Accepted;
    }
    // Reads the editor's record rather than the entry in the list, so it shows what OK has stored
    // and what a refusal has left alone.
    [[nodiscard]] const TriggerRecord& trigger() const { return editor->record.trigger; }
    [[nodiscard]] QStringList messages() const { return textsOf(services.messages); }
    // The data rows name their button by text; any text other than "OK" means the Parse Text
    // button.
    [[nodiscard]] QPushButton* buttonNamed(const QString& which) const
    {
        return which == QLatin1String("OK") ? dialog->okButton : dialog->parseButton;
    }

private slots:
    // Qt Test calls this before each test function and each of its data rows, so changes a test
    // makes to the records do not reach the next. The dialog and editor go before the records they
    // were opened on.
    void init()
    {
        dialog.reset();
        editor.reset();
        records.clear();
        records.append(ancillary("Bard", "CharacterTurnStart", {"IsGeneral", "Attribute Command >= 3"}));
        // "Scribe" has a plain condition, a negated one and one with an expression, in rows 0, 1
        // and 2; the tests below count on these rows.
        records.append(ancillary("Scribe", "CharacterTurnEnd", {"EndedInSettlement", "not IsGeneral", "Trait Bug = 1"}));
        records.append(ancillary("Mute", "CharacterTurnEnd", {}, "5"));
    }

    // The full text was edited last, so it wins over the selected entry: IsGeneral is stored
    // without the "not" although its box is still ticked, and EndedInSettlement goes because the
    // typed text does not name it.
    void okStoresTheFullTextTypedWhileAUsedEntryIsSelected()
    {
        TriggerEditorDialog& d = open("Scribe");
        click(d.usedConditions, "IsGeneral");
        QVERIFY(d.notBox->isChecked());
        typeLines(d.fullText, {"Condition IsGeneral", "and Trait Bug = 3"});
        QVERIFY(ok());
        QCOMPARE(conditionsOf(trigger()), QStringList({"IsGeneral", "Trait Bug = 3"}));
        QCOMPARE(messages(), QStringList());
    }

    // The reverse order: the box is ticked after the typing, so the typed single condition gives
    // way. All three stored conditions come back, with "not" added to the selected
    // EndedInSettlement.
    void okStoresTheNotTickedAfterTheFullTextWasTyped()
    {
        TriggerEditorDialog& d = open("Scribe");
        click(d.usedConditions, "EndedInSettlement");
        typeLines(d.fullText, {"Condition IsGeneral"});
        QTest::mouseClick(d.notBox, Qt::LeftButton);
        QVERIFY(ok());
        QCOMPARE(conditionsOf(trigger()), QStringList({"not EndedInSettlement", "not IsGeneral", "Trait Bug = 1"}));
    }

    void parseTakesEachLineAsWritten()
    {
        TriggerEditorDialog& d = open("Scribe");
        // Five lines give three conditions: a leading "Condition" or "and" is optional, while a
        // blank line and a line with the bare word "Condition" give none.
        typeLines(d.fullText, {"IsGeneral", "and Trait Bug = 3", "", "Condition", "and not EndedInSettlement"});
        QTest::mouseClick(d.parseButton, Qt::LeftButton);
        // The list shows the condition's name alone. The expression "Bug = 3" and the "not" show
        // up only in the stored conditions compared below.
        QCOMPARE(entries(*d.usedConditions), QStringList({"IsGeneral", "Trait", "EndedInSettlement"}));
        QVERIFY(ok());
        QCOMPARE(conditionsOf(trigger()), QStringList({"IsGeneral", "Trait Bug = 3", "not EndedInSettlement"}));
    }

    void aFullTextThatDoesNotFitIsRefusedAndKeptAsTyped_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QStringList sixteen;
        for (int i = 0; i < 16; ++i) sixteen << QStringLiteral("and C%1").arg(i);
        // "Trait " has 6 characters and the x's add 60, which makes 66 against a limit of 63. The
        // leading "and " is not counted.
        const QStringList tooLong{"Condition IsGeneral", "and Trait " + QString(60, QLatin1Char('x'))};
        const QString tooMany = QStringLiteral(
            "Line 16 of the full text would be a sixteenth condition, but a trigger holds at most 15. Remove "
            "conditions until 15 are left, then try again.");
        const QString tooLongMessage = QStringLiteral(
            "Line 2 of the full text gives a condition of 66 characters, but a condition holds at most 63. Shorten "
            "it, then try again.");
        // Both limits are tried with both buttons, which gives four rows, because OK and Parse
        // Text each read the full text.
        for (const char* button : {"OK", "Parse Text"}) {
            QTest::addRow("16 conditions, %s", button) << QString::fromLatin1(button) << sixteen << tooMany;
            QTest::addRow("66 characters, %s", button) << QString::fromLatin1(button) << tooLong << tooLongMessage;
        }
    }

    void aFullTextThatDoesNotFitIsRefusedAndKeptAsTyped()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        TriggerEditorDialog& d = open("Scribe");
        // trigger() returns a reference, so a copy is taken; comparing the reference with itself
        // later would prove nothing.
        const TriggerRecord before = trigger();
        typeLines(d.fullText, lines);
        QTest::mouseClick(buttonNamed(button), Qt::LeftButton);
        QCOMPARE(messages(), QStringList{message});
        QVERIFY(d.isVisible());
        QCOMPARE(d.fullText->toPlainText(), lines.join(QLatin1Char('\n')));
        QVERIFY(trigger() == before);
        // The list still shows the three stored conditions, so no part of the refused text was
        // taken over.
        QCOMPARE(entries(*d.usedConditions), QStringList({"EndedInSettlement", "IsGeneral", "Trait"}));
    }

    void okRefusesAChanceThatIsNotAWholeNumberFrom0To100_data()
    {
        QTest::addColumn<QString>("typed");
        // The rows cover no text, letters, a number above the range, one below it, a fraction and
        // a space between digits. Qt Test stores a const char* in a row as a QString, which is
        // what the column holds.
        for (const char* typed : {"", "abc", "101", "-5", "2.5", "1 0"}) QTest::addRow("\"%s\"", typed) << typed;
    }

    void okRefusesAChanceThatIsNotAWholeNumberFrom0To100()
    {
        QFETCH(QString, typed);
        TriggerEditorDialog& d = open("Scribe");
        typeInto(d.chance, typed);
        QVERIFY(!ok());
        QVERIFY(d.isVisible());
        QCOMPARE(d.chance->text(), typed);
        QCOMPARE(messages(), QStringList{QStringLiteral(
                                 "The chance to acquire the ancillary must be a whole number from 0 to 100. Type one "
                                 "into \"Chance to acquire ancillary:\", then press OK again.")});
        // The "10" is the default chance from ancillary(): the refused text never reached the
        // record.
        QCOMPARE(latin1(trigger().chance.view()), QStringLiteral("10"));

        // 100 is the upper end of the range and is accepted, in the same dialog that has just
        // refused.
        typeInto(d.chance, QStringLiteral("100"));
        QVERIFY(ok());
        QCOMPARE(latin1(trigger().chance.view()), QStringLiteral("100"));
    }

    void conditionsNotTypedComeBackByteForByte()
    {
        // A byte A0, a double space and a trailing tab and space are what a parser that trims or
        // rejoins words would change.
        const std::vector<std::string> odd{"Trait X\xA0= 1", "not  IsGeneral", "EndedInSettlement\t "};
        records.append(ancillary("Odd", "CharacterTurnEnd", odd));

        // Only the chance changed.
        TriggerEditorDialog& d = open("Odd");
        typeInto(d.chance, QStringLiteral("20"));
        QVERIFY(ok());
        QCOMPARE(conditionsOf(trigger()), textsOf(odd));

        // Entries selected and shown, nothing changed.
        open("Odd");
        click(dialog->usedConditions, "Trait");
        click(dialog->usedConditions, "IsGeneral");
        QVERIFY(ok());
        QCOMPARE(conditionsOf(trigger()), textsOf(odd));

        // A line typed into the full text: the other lines keep their bytes.
        open("Odd");
        dialog->fullText->setFocus();
        dialog->fullText->moveCursor(QTextCursor::End);
        // The field's text ends with a line break after the last condition, so the typed words
        // become a line of their own rather than extending that condition.
        QTest::keyClicks(dialog->fullText, QStringLiteral("and WonBattle"));
        QVERIFY(ok());
        QCOMPARE(conditionsOf(trigger()), textsOf(odd) << QStringLiteral("WonBattle"));
    }

    void everyByteOfAConditionSurvivesTheFieldWhenAnotherLineIsTyped()
    {
        // Every byte but NUL, CR and LF, in conditions that begin with a letter.
        std::vector<std::string> all;
        std::string condition = "A";
        // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the
        // loop.
        for (int byte = 1; byte < 256; ++byte) {
            if (byte == '\r' || byte == '\n') continue;
            condition += static_cast<char>(byte);
            // 63 is the longest condition allowed, so each full one is "A" plus 62 bytes. The 253
            // bytes tried fill four of them, and the last 5 bytes go into a fifth condition after
            // the loop.
            if (condition.size() == 63) {
                all.push_back(condition);
                condition = "A";
            }
        }
        all.push_back(condition);
        records.append(ancillary("Bytes", "CharacterTurnEnd", all));
        open("Bytes");
        dialog->fullText->setFocus();
        dialog->fullText->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog->fullText, QStringLiteral("and WonBattle"));
        QVERIFY(ok());
        QCOMPARE(conditionsOf(trigger()), textsOf(all) << QStringLiteral("WonBattle"));
    }

    void charactersTheFileCannotHoldAreRefusedInTheFullText_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << QStringLiteral("OK");
        QTest::newRow("Parse Text") << QStringLiteral("Parse Text");
    }

    void charactersTheFileCannotHoldAreRefusedInTheFullText()
    {
        QFETCH(QString, button);
        TriggerEditorDialog& d = open("Scribe");
        const TriggerRecord before = trigger();
        // The bytes are U+1F600, which takes two QChars, followed by U+2019. The message has to
        // name the first as one code point, not as half of a surrogate pair.
        pasteAtEnd(d.fullText, QString::fromUtf8("and Trait Emoji\xF0\x9F\x98\x80\xE2\x80\x99 >= 1"));
        const QString typed = d.fullText->toPlainText();
        QTest::mouseClick(buttonNamed(button), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(messages(), QStringList{"Line 4 of the full text holds the character U+1F600" + kUnwritableRest});
        QCOMPARE(d.fullText->toPlainText(), typed);
        QVERIFY(trigger() == before);

        // Every other operation is refused too, rather than read the text
        // with "?" in place of the character.
        click(d.usedConditions, "Trait");
        QCOMPARE(services.messages.size(), 2u);
        // No entry was selected before the click, and the refused click leaves it so.
        QCOMPARE(selectedRow(*d.usedConditions), -1);
        QCOMPARE(d.fullText->toPlainText(), typed);
    }

    void charactersTheFileCannotHoldAreRefusedInTheChanceAndTheExpression()
    {
        TriggerEditorDialog& d = open("Scribe");
        // Pasted after the "10" that is there, so the digits alone would have been a valid chance.
        pasteAtEnd(d.chance, QString::fromUtf8("\xE2\x80\x99"));
        QVERIFY(!ok());
        QCOMPARE(messages(), QStringList{"The chance holds the character U+2019" + kUnwritableRest});
        QCOMPARE(latin1(trigger().chance.view()), QStringLiteral("10"));

        // The expression is stored when another entry is selected: the
        // selection stays on its condition, the text as typed.
        open("Scribe");
        click(dialog->usedConditions, "Trait");
        pasteAtEnd(dialog->expression, QString::fromUtf8("\xE2\x80\x99"));
        click(dialog->usedConditions, "IsGeneral");
        QCOMPARE(messages(), QStringList{"The Boolean expression holds the character U+2019" + kUnwritableRest});
        // Row 2 is "Trait", whose expression was refused; the click on "IsGeneral" in row 1 was
        // taken back.
        QCOMPARE(selectedRow(*dialog->usedConditions), 2);
        // The expression is everything after the condition's name, including the space that
        // separates them.
        QCOMPARE(dialog->expression->text(), QString::fromUtf8(" Bug = 1\xE2\x80\x99"));
        QVERIFY(!ok());
        QCOMPARE(latin1(trigger().condition(2)), QStringLiteral("Trait Bug = 1"));
    }

    void aTriggerWithoutANameIsNamedAfterItsAncillary()
    {
        AncillaryRecord nomad = ancillary("Nomad", "", {});
        // Clears the trigger the helper filled in, name included, so that the dialog has to make
        // up a name.
        nomad.trigger = TriggerRecord{};
        records.append(nomad);
        TriggerEditorDialog& d = open("Nomad");
        QCOMPARE(d.triggerName->text(), QStringLiteral("trigger_Nomad"));
        typeInto(d.chance, QStringLiteral("10"));
        d.eventChoice->setCurrentIndex(d.eventChoice->findText(QStringLiteral("PostBattle")));
        QVERIFY(ok());
        QCOMPARE(latin1(trigger().name.view()), QStringLiteral("trigger_Nomad"));
        QCOMPARE(latin1(trigger().whenToTest.view()), QStringLiteral("PostBattle"));
        QCOMPARE(latin1(trigger().chance.view()), QStringLiteral("10"));

        // The first record now holds the name, so the proposal gets a number, and the first number
        // used is 2.
        records[0].trigger.name = "trigger_Nomad";
        QCOMPARE(open("Nomad").triggerName->text(), QStringLiteral("trigger_Nomad2"));
    }

    // An ancillary that further triggers acquire: the name box tells how
    // many are kept as they are, and its tooltip why; OK hands back the
    // trigger under its own name.
    void theNameBoxTellsOfFurtherTriggers()
    {
        // open() cannot serve here, since moreTriggers has to be set between building the editor
        // and building the dialog that shows it.
        dialog.reset();
        editor = std::make_unique<TriggerEditor>(records[records.findByName("Scribe")], events, records, services);
        editor->moreTriggers = 1;
        dialog = std::make_unique<TriggerEditorDialog>(*editor);
        dialog->show();
        QCOMPARE(dialog->triggerName->text(), QStringLiteral("trigger_Scribe (1 more trigger kept as it is)"));
        QVERIFY(dialog->triggerName->toolTip().contains(QStringLiteral("1 more trigger acquires Scribe")));
        typeInto(dialog->chance, QStringLiteral("30"));
        QVERIFY(ok());
        // The text in brackets belongs to the box alone and is not stored as part of the name.
        QCOMPARE(latin1(trigger().name.view()), QStringLiteral("trigger_Scribe"));
        QCOMPARE(latin1(trigger().chance.view()), QStringLiteral("30"));
        QVERIFY(open("Bard").triggerName->toolTip().isEmpty());
    }
};

// The .moc include below has to follow, as the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TriggerDialogTest)
#include "trigger_dialog_test.moc"
