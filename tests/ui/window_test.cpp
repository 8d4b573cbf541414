// The main window and its dialogs, opened on temporary game folders and
// driven through their controls as a user would: clicks, ticks, typing and
// selections, with every message box and chooser answered by a script.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "game_fixture.h"
#include "scripted_services.h"
#include "support/temp_folder.h"
#include "ui/about_box.h"
#include "ui/command_line.h"
#include "ui/descriptions_dialog.h"
#include "ui/dialog_units.h"
#include "ui/editor_app.h"
#include "ui/main_window.h"
#include "ui/new_ancillary_dialog.h"
#include "ui/preview_area.h"
#include "ui/text_codec.h"
#include "ui/text_list_model.h"
#include "ui/trigger_editor_dialog.h"
#include "workspace/editor_session.h"
#include "workspace/panel_ops.h"

using namespace orvale;
using namespace orvale::ui;
using orvale::test::ScriptedServices;
using orvale::test::TempFolder;

namespace {

// One game folder and the window opened on it.
struct Editor {
    TempFolder folder;
    ScriptedServices services;
    // Declared last and so destroyed first: the window holds a pointer to the services and works
    // in the folder, and both must outlive it.
    std::unique_ptr<MainWindow> window;

    // With sample set to false the folder stays empty, so the window opens on a game without a
    // definitions file.
    explicit Editor(bool sample = true)
    {
        if (sample) test::writeSampleGame(folder);
        open();
    }
    // A game folder whose definitions file holds `definitions` alone (a
    // pointer, which a string literal matches before it would become a bool).
    explicit Editor(const char* definitions)
    {
        folder.write("data/export_descr_ancillaries.txt", definitions);
        open();
        // The load's messages, shown once the window is on the screen.
        QCoreApplication::processEvents();
    }

    void open()
    {
        window = std::make_unique<MainWindow>(test::workingDirectoryOf(folder));
        // Set before initialise(), because loading can already raise messages. With Qt's own boxes
        // a modal box would wait for a click that never comes.
        window->setScriptedServices(&services);
        window->initialise();
        window->show();
    }

    [[nodiscard]] const MainWindow::Controls& c() const { return window->controls(); }
    [[nodiscard]] EditorSession& session() const { return window->session(); }
};

// Gives the first row whose text matches exactly, or -1. Effect entries end in spaces, so callers
// have to pass those too, as in "Command  ".
int rowOf(const QAbstractItemView& view, const QString& text)
{
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == text) return row;
    }
    return -1;
}

// The user picks the entry `text` of a list.
void pick(QListView* view, const QString& text)
{
    const int row = rowOf(*view, text);
    // A failure here returns from pick() only; the test is marked as failed but goes on with its
    // next line.
    QVERIFY2(row >= 0, qPrintable(text));
    // Goes through the selection model instead of the mouse, so the row need not be visible.
    // ClearAndSelect makes it both the current and the only selected row.
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

// The user picks the entry `text` of a drop-down list.
void pick(QComboBox* box, const QString& text)
{
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    box->setCurrentIndex(row);
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // the signal is sent by hand.
    emit box->activated(row);
}

// With everything selected, the first key replaces the old text. An empty text sends no key and
// changes nothing, so this cannot clear a field.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QStringList entries(const QAbstractItemView& view)
{
    QStringList list;
    for (int row = 0; row < view.model()->rowCount(); ++row) list << view.model()->index(row, 0).data().toString();
    return list;
}

bool contains(const std::string& haystack, std::string_view needle)
{
    return haystack.find(needle) != std::string::npos;
}

// The trigger editor, the descriptions dialog, the new-ancillary dialog and
// the About box are run by `script`, shown but not modal.
template <class Dialog, class Script>
void runDialogsWith(MainWindow& window, int& runs, Script script)
{
    // The script is copied into the runner, but runs is held by reference, so the caller's counter
    // has to live as long as dialogs can still open.
    window.setDialogRunner([&runs, script](QDialog& dialog) {
        // Counted before the type check, so a dialog of another type raises the count too. A test
        // that expects no dialog can therefore compare with 0.
        ++runs;
        auto* typed = dynamic_cast<Dialog*>(&dialog);
        // A dialog of another type is turned down without being shown, so the script never meets a
        // type it was not written for.
        if (!typed) return int{QDialog::Rejected};
        dialog.show();
        script(*typed);
        // A script that closes the dialog itself keeps its own result. One that leaves it open, or
        // stops early because a check in it failed, gets Rejected, so nothing is handed back.
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    });
}

}  // namespace

// There are no fields: a test that needs a window builds its own on its own folders, so the tests
// can run alone or in another order.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // ---- Layout --------------------------------------------------------

    void thePreviewLiesInsideTheBlackFrame()
    {
        Editor e;
        QCOMPARE(e.window->windowTitle(), QStringLiteral("Orvale"));
        QCOMPARE(e.window->preview().size(), QSize(33, 41));
        // Holds when no edge of the preview passes the frame's edge, whatever the exact margins
        // are.
        QVERIFY(e.c().previewFrame->geometry().contains(e.window->preview().geometry()));
        QVERIFY(!e.window->windowIcon().isNull());
    }

    void startUpShowsTheFirstAncillaryWithItsPicture()
    {
        Editor e;
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("alpha"));
        QCOMPARE(e.c().countBox->text(), QStringLiteral("3 Ancillaries"));
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("alpha.tga"));
        // An entry is the effect's text without its value, so the spaces in front of the number
        // stay on it. With the value 1 the first entry gives "Influence  1".
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  ", "Command  "}));
        // The first effect is selected at start-up, so the box already holds its value.
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("1"));
        // Only the start is compared because the box shows the folder with a separator appended.
        QVERIFY(e.c().pathBox->text().startsWith(QString::fromStdString(test::workingDirectoryOf(e.folder))));
        QVERIFY(!e.c().undoButton->isEnabled());
        const QImage shown = e.window->grab(e.window->preview().geometry()).toImage();
        QCOMPARE(shown.pixelColor(0, 0), QColor(10, 200, 30));
        // The preview is 33 by 41 pixels, so (32, 40) is its last one. Alpha's colour in both
        // opposite corners shows that the picture fills the area.
        QCOMPARE(shown.pixelColor(32, 40), QColor(10, 200, 30));
        QVERIFY(e.services.messages.empty());
    }

    void aPictureThatCannotBeShownGivesThePlaceholder()
    {
        Editor e;
        pick(e.c().ancillaryList, "gamma");
        const QImage shown = e.window->preview().grab().toImage();
        // QImage treats images of different formats as unequal, so the expected picture is first
        // converted to the format of the grabbed one.
        QCOMPARE(shown, toImage(placeholderPicture()).convertToFormat(shown.format()));
    }

    // A folder with no definitions file is an empty list and not an error, so no message appears.
    void anEmptyGameFolderShowsNothing()
    {
        Editor e(false);
        QCOMPARE(e.c().ancillaryList->count(), 0);
        QCOMPARE(e.c().countBox->text(), QStringLiteral("0 Ancillaries"));
        QVERIFY(e.services.messages.empty());
    }

    // ---- The road of one edit ---------------------------------------------

    void uniqueTickedThenAnotherSelectedThenSavedReachesTheFile()
    {
        Editor e;
        // At this point the tick belongs to the ancillary on show and the edited list is not
        // involved yet. Selecting beta in the next line commits it, and that is what puts alpha in
        // the list.
        e.c().uniqueBox->click();
        pick(e.c().ancillaryList, "beta");
        QCOMPARE(e.c().editedList->count(), 1);
        QCOMPARE(e.c().editedList->itemText(0), QStringLiteral("alpha"));
        // Undo works on the ancillary on show, and beta has no edits although alpha has.
        QVERIFY(!e.c().undoButton->isEnabled());
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("beta.tga"));
        QCOMPARE(e.window->preview().grab().toImage().pixelColor(5, 5), QColor(200, 10, 10));

        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        QVERIFY(e.services.messages.empty());
        const std::string file = test::definitionsOf(e.folder);
        QVERIFY(contains(file, "Ancillary alpha\r\n    Image alpha.tga\r\n    Unique\r\n"));
        // Beta was shown when Save ran, so its block is checked too: showing it must not change
        // how it is written.
        QVERIFY(contains(file, "Ancillary beta\r\n    Image beta.tga\r\n    ExcludeCultures roman\r\n"));
        // Saved and reloaded: nothing is edited, and beta is still shown.
        QCOMPARE(e.c().editedList->count(), 0);
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("beta"));
        QVERIFY(!e.session().hasUnsavedEdits());
    }

    // Every move commits the ancillary that is left. A commit without a difference must not count
    // as an edit, or browsing alone would fill the edited list.
    void lookingAtAnotherAncillaryEditsNothing()
    {
        Editor e;
        pick(e.c().ancillaryList, "beta");
        pick(e.c().ancillaryList, "gamma");
        pick(e.c().ancillaryList, "alpha");
        QCOMPARE(e.c().editedList->count(), 0);
        QVERIFY(e.services.messages.empty());
    }

    void anEffectValueTypedIsFoldedWhenTheSelectionMoves()
    {
        Editor e;
        // The 5 is only in the box so far. It goes into the effects text when the selection moves
        // or a save begins.
        typeInto(e.c().valueBox, "5");
        pick(e.c().currentEffects, "Command  ");
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("2"));
        // The effects are one text in which each entry ends in "/". Influence has taken the typed
        // 5, while Command, now selected, keeps its 2.
        QCOMPARE(e.session().workspace().workingCopy.effects.view(), std::string_view("Influence  5/Command  2/"));
        // Typing again and saving folds the pending value too.
        typeInto(e.c().valueBox, "-4");
        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        QVERIFY(contains(test::definitionsOf(e.folder), "    Effect Influence  5\r\n    Effect Command  -4\r\n"));
    }

    void anEffectAddedAndRemoved()
    {
        Editor e;
        pick(e.c().ancillaryList, "beta");
        pick(e.c().availableEffects, "Influence  ");
        QTest::mouseClick(e.c().addEffectButton, Qt::LeftButton);
        // The added effect goes to the end, after the one beta already had.
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Command  ", "Influence  "}));
        QVERIFY(!entries(*e.c().availableEffects).contains("Influence  "));
        pick(e.c().currentEffects, "Command  ");
        QTest::mouseClick(e.c().removeEffectButton, Qt::LeftButton);
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  "}));
        // An effect that no longer stands in Current is offered again in Available.
        QVERIFY(entries(*e.c().availableEffects).contains("Command  "));
    }

    void anExclusionAddedAndRemoved()
    {
        Editor e;
        pick(e.c().availableExcluded, "gamma");
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        pick(e.c().availableExcluded, "beta");
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        // Current keeps the order in which the names were added, gamma before beta, and the line
        // below joins them with ", " in that order.
        QCOMPARE(entries(*e.c().currentExcluded), QStringList({"gamma", "beta"}));
        QCOMPARE(e.c().excludedLine->text(), QStringLiteral("gamma, beta"));
        // The ancillary on show is itself among the names offered.
        QCOMPARE(entries(*e.c().availableExcluded), QStringList({"alpha"}));

        pick(e.c().currentExcluded, "gamma");
        QTest::mouseClick(e.c().removeExclusionButton, Qt::LeftButton);
        QCOMPARE(e.c().excludedLine->text(), QStringLiteral("beta"));
        QCOMPARE(entries(*e.c().availableExcluded), QStringList({"alpha", "gamma"}));

        // Leaving alpha commits its exclusions, so the save is made while another ancillary is on
        // show and still has to write alpha's line.
        pick(e.c().ancillaryList, "gamma");
        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        QVERIFY(contains(test::definitionsOf(e.folder), "Ancillary alpha\r\n    Image alpha.tga\r\n"
                                                         "    ExcludedAncillaries beta\r\n"));
    }

    // ---- Effects, exclusions and the "Value:" box ---------------------------

    void aValueThatIsNotAWholeNumberIsRefusedAndKeptForCorrection()
    {
        Editor e;
        const std::string before = test::definitionsOf(e.folder);
        // The same message is expected from each of the operations tried below, so it is built
        // once from the text that was typed.
        const std::vector<std::string> refused{valueRefusalMessage("1,5")};
        typeInto(e.c().valueBox, "1,5");

        pick(e.c().currentEffects, "Command  ");
        QCOMPARE(e.services.messages, refused);
        // The click on row 1 was taken back: row 0 stays selected, so the refused text is still
        // next to the effect it belongs to.
        QCOMPARE(selectedRow(*e.c().currentEffects), 0);
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("1,5"));
        QCOMPARE(e.session().workspace().workingCopy.effects.view(), std::string_view("Influence  1/Command  2/"));

        // Cleared before each attempt, so that each comparison sees the message of its own step.
        e.services.messages.clear();
        pick(e.c().ancillaryList, "beta");
        QCOMPARE(e.services.messages, refused);
        // The drop-down goes back to alpha. Had it stayed on beta, the list would name one
        // ancillary while the controls showed another.
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("alpha"));
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  ", "Command  "}));
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("1,5"));

        e.services.messages.clear();
        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        QCOMPARE(e.services.messages, refused);
        // The value is checked before anything is written, so the file keeps its bytes.
        QVERIFY(test::definitionsOf(e.folder) == before);

        // The runner counts openings. A count of 0 shows that the pending value is checked before
        // the dialog is built, not after it closes.
        int runs = 0;
        runDialogsWith<NewAncillaryDialog>(*e.window, runs, [](NewAncillaryDialog&) {});
        e.services.messages.clear();
        QTest::mouseClick(e.c().newAncillaryButton, Qt::LeftButton);
        QCOMPARE(runs, 0);
        QCOMPARE(e.services.messages, refused);
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("1,5"));

        // Corrected, the Save goes ahead with the value as typed.
        e.services.messages.clear();
        // Replaces the refused text as a whole; a negative whole number is accepted.
        typeInto(e.c().valueBox, "-15");
        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        QVERIFY(e.services.messages.empty());
        QVERIFY(contains(test::definitionsOf(e.folder), "    Effect Influence  -15\r\n"));
    }

    void aFourthExcludedAncillaryIsAddedOnlyAfterAYes()
    {
        // An ancillary may consist of its first line alone. Only x has content: three exclusions,
        // so adding d would make four.
        Editor e("Ancillary a\r\n\r\nAncillary b\r\n\r\nAncillary c\r\n\r\nAncillary d\r\n\r\n"
                 "Ancillary x\r\n    ExcludedAncillaries a, b, c\r\n");
        pick(e.c().ancillaryList, "x");
        pick(e.c().availableExcluded, "d");
        // One answer for one question: after a No, both the list and the line have to be as
        // before.
        e.services.answers = {false};
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        // The question is built from the name to be added and the number there would be with it.
        QCOMPARE(e.services.questions, std::vector<std::string>{tooManyExclusionsQuestion("d", 4)});
        QCOMPARE(entries(*e.c().currentExcluded), QStringList({"a", "b", "c"}));
        QCOMPARE(e.c().excludedLine->text(), QStringLiteral("a, b, c"));

        // The declined attempt left d selected in Available, so the second click needs no new
        // selection.
        e.services.answers = {true};
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        QCOMPARE(e.services.questions.size(), std::size_t{2});
        QCOMPARE(entries(*e.c().currentExcluded), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(e.c().excludedLine->text(), QStringLiteral("a, b, c, d"));
        QVERIFY(e.services.messages.empty());
    }

    void availableEffectsListEachEffectOnceAndNoneThatCurrentHolds()
    {
        // Influence occurs with the values -2 and 1, and Looting as "Looting   10" and "Looting
        // 5". Neither the value nor the spaces in front of it may make a second effect of the same
        // name.
        Editor e("Ancillary a\r\n    Effect Influence  -2\r\n\r\n"
                 "Ancillary b\r\n    Effect Influence  1\r\n    Effect Looting   10\r\n\r\n"
                 "Ancillary c\r\n    Effect Looting 5\r\n");
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence   "}));
        QCOMPARE(entries(*e.c().availableEffects), QStringList({"Looting   "}));
        pick(e.c().ancillaryList, "b");
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence   ", "Looting   "}));
        // Ancillary b holds both known effects, so there is nothing left to offer.
        QCOMPARE(entries(*e.c().availableEffects), QStringList());
        pick(e.c().ancillaryList, "c");
        // The entry has three spaces although c's line has one: it is shown in the same form as
        // for b, so one text finds it in either list.
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Looting   "}));
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("5"));
        QCOMPARE(entries(*e.c().availableEffects), QStringList({"Influence   "}));
        QVERIFY(e.services.messages.empty());
    }

    void removingTheLastOfTwoEffectsSelectsTheOtherSilently()
    {
        Editor e;
        pick(e.c().currentEffects, "Command  ");
        QTest::mouseClick(e.c().removeEffectButton, Qt::LeftButton);
        // The removed row was the last, so the old selection points past the end of the list. The
        // selection has to move up to row 0 without a message.
        QVERIFY(e.services.messages.empty());
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  "}));
        QCOMPARE(selectedRow(*e.c().currentEffects), 0);
        // The current index is separate from the selection in Qt, so it is checked as well;
        // keyboard moves start from it.
        QCOMPARE(e.c().currentEffects->currentIndex().row(), 0);
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("1"));
        QCOMPARE(entries(*e.c().availableEffects), QStringList({"Command  "}));
        QTest::mouseClick(e.c().removeEffectButton, Qt::LeftButton);
        QVERIFY(e.services.messages.empty());
        QCOMPARE(entries(*e.c().currentEffects), QStringList());
        // With the last effect gone nothing is selected, and the value box is emptied so that no
        // old number can be folded in later.
        QCOMPARE(selectedRow(*e.c().currentEffects), -1);
        QCOMPARE(e.c().valueBox->text(), QString());
    }

    void anEditKeepsWhatTheControlsCannotShow()
    {
        // Three things here have no place in the controls: "ghost" is no ancillary of this file,
        // "nomad" has no check box, and "Anti-Cavalry" is not matched to a list entry.
        Editor e("Ancillary a\r\n    ExcludedAncillaries ghost, b\r\n    ExcludeCultures roman, nomad\r\n"
                 "    Effect Influence  1\r\n    Effect Anti-Cavalry 2\r\n\r\n"
                 "Ancillary b\r\n    Effect Command  1\r\n");
        // This load message is already recorded because the Editor constructor lets the event loop
        // run once after showing the window.
        QCOMPARE(e.services.messages, std::vector<std::string>{"Effect not found"});
        QCOMPARE(e.c().culturesLine->text(), QStringLiteral("roman, nomad"));
        e.c().cultureBoxes[static_cast<std::size_t>(Culture::Greek)]->click();
        // The line is rebuilt from the ticked boxes in their fixed order, and the unknown name
        // follows at the end. So "roman, nomad" with Greek ticked becomes "greek, roman, nomad".
        QCOMPARE(e.c().culturesLine->text(), QStringLiteral("greek, roman, nomad"));
        pick(e.c().availableExcluded, "a");
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        // The same rule for exclusions: first the names in the list, b and then the added a, and
        // after them the name no ancillary has.
        QCOMPARE(e.c().excludedLine->text(), QStringLiteral("b, a, ghost"));
        typeInto(e.c().valueBox, "3");
        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        const std::string file = test::definitionsOf(e.folder);
        QVERIFY(contains(file, "    ExcludedAncillaries b, a, ghost\r\n"));
        QVERIFY(contains(file, "    ExcludeCultures greek, roman, nomad\r\n"));
        // Folding the 3 into Influence rewrites the effects text, and the line of the unmatched
        // effect has to come through with its single space.
        QVERIFY(contains(file, "    Effect Influence  3\r\n    Effect Anti-Cavalry 2\r\n"));
    }

    void culturesTickedInAnyOrderGiveTheFixedOrder()
    {
        Editor e;
        const auto& boxes = e.c().cultureBoxes;
        QCOMPARE(boxes[static_cast<std::size_t>(Culture::Roman)]->text(), QStringLiteral("Roman"));
        // Ticked first but written last: the line below follows the order of the cultures, not of
        // the clicks.
        QTest::mouseClick(boxes[static_cast<std::size_t>(Culture::Greek)], Qt::LeftButton);
        QCOMPARE(e.c().culturesLine->text(), QStringLiteral("greek"));
        QTest::mouseClick(boxes[static_cast<std::size_t>(Culture::Barbarian)], Qt::LeftButton);
        QCOMPARE(e.c().culturesLine->text(), QStringLiteral("barbarian, greek"));
        // Beta's stored text ticks its box on display.
        pick(e.c().ancillaryList, "beta");
        QVERIFY(boxes[static_cast<std::size_t>(Culture::Roman)]->isChecked());
        // The boxes are set from beta's text both ways, so the Greek tick made for alpha has to
        // go.
        QVERIFY(!boxes[static_cast<std::size_t>(Culture::Greek)]->isChecked());
        QCOMPARE(e.c().culturesLine->text(), QStringLiteral("roman"));
        QCOMPARE(e.c().editedList->itemText(0), QStringLiteral("alpha"));
    }

    void undoShowsTheLoadedAncillaryAgain()
    {
        Editor e;
        // Two kinds of edit, a tick and a typed text, so that undo has to bring back more than one
        // field.
        e.c().uniqueBox->click();
        typeInto(e.c().imageBox, "other.tga");
        pick(e.c().ancillaryList, "beta");
        // Choosing a name in the edited list shows that ancillary with its edits, and the main
        // drop-down follows.
        pick(e.c().editedList, "alpha");
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("alpha"));
        QVERIFY(e.c().uniqueBox->isChecked());
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("other.tga"));
        QVERIFY(e.c().undoButton->isEnabled());

        QTest::mouseClick(e.c().undoButton, Qt::LeftButton);
        QVERIFY(!e.c().uniqueBox->isChecked());
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("alpha.tga"));
        // Alpha equals its loaded state again, so it leaves the edited list, which also disables
        // the button and clears the unsaved state.
        QCOMPARE(e.c().editedList->count(), 0);
        QVERIFY(!e.c().undoButton->isEnabled());
        QVERIFY(!e.session().hasUnsavedEdits());
    }

    // ---- Mirroring ---------------------------------------------------------

    void aListIsRefilledOnlyWhenItsEntriesChanged()
    {
        Editor e;
        QAbstractItemModel* ancillaries = e.c().ancillaryList->model();
        QAbstractItemModel* available = e.c().availableExcluded->model();
        // The spies are created after start-up, so the first filling of the lists is not counted.
        QSignalSpy ancillaryChanges(ancillaries, &QAbstractItemModel::dataChanged);
        QSignalSpy availableChanges(available, &QAbstractItemModel::dataChanged);
        QSignalSpy availableRemovals(available, &QAbstractItemModel::rowsRemoved);
        // Neither a culture nor the effect selection changes the names in these two lists, so
        // their models must stay silent. Refilling them would also disturb the user's selection.
        QTest::mouseClick(e.c().cultureBoxes[0], Qt::LeftButton);
        pick(e.c().currentEffects, "Command  ");
        QCOMPARE(ancillaryChanges.count(), 0);
        QCOMPARE(availableChanges.count(), 0);
        pick(e.c().availableExcluded, "beta");
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        QCOMPARE(ancillaryChanges.count(), 0);
        // Beta leaves the names alpha, beta, gamma: the rows that stay are rewritten with one
        // signal and the surplus row is removed with another.
        QCOMPARE(availableChanges.count(), 1);
        QCOMPARE(availableRemovals.count(), 1);
        QCOMPARE(entries(*e.c().availableExcluded), QStringList({"alpha", "gamma"}));
    }

    void aSelectionMadeByTheLogicRunsNoProcedure()
    {
        Editor e;
        // Showing beta selects its first effect from the logic; were that to
        // run the effect selection, alpha's typed value would land on beta.
        typeInto(e.c().valueBox, "9");
        pick(e.c().ancillaryList, "beta");
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("3"));
        QCOMPARE(e.session().workspace().workingCopy.effects.view(), std::string_view("Command  3/"));
        QVERIFY(e.services.messages.empty());
    }

    // ---- Dialogs -------------------------------------------------------------

    void theTriggerEditorChangesChanceAndConditionOnOk()
    {
        Editor e;
        int runs = 0;
        // A failed check inside the script leaves only the script. The runner then rejects the
        // dialog, and the checks after the click report the rest.
        runDialogsWith<TriggerEditorDialog>(*e.window, runs, [](TriggerEditorDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Trigger"));
            QCOMPARE(d.triggerName->text(), QStringLiteral("trigger_alpha"));
            QCOMPARE(d.chance->text(), QStringLiteral("5"));
            QCOMPARE(d.eventChoice->currentText(), QStringLiteral("CharacterTurnEnd"));
            QCOMPARE(entries(*d.usedConditions), QStringList({"EndedInSettlement", "IsGeneral"}));
            QVERIFY(entries(*d.availableConditions).contains("WonBattle"));
            typeInto(d.chance, "25");
            pick(d.usedConditions, "EndedInSettlement");
            // Applies to the condition selected just before. Its text becomes "not
            // EndedInSettlement" when OK takes the change over.
            QTest::mouseClick(d.notBox, Qt::LeftButton);
            QTest::mouseClick(d.okButton, Qt::LeftButton);
        });
        QTest::mouseClick(e.c().editTriggerButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // OK hands the trigger to the working copy. Nothing is on disk yet; that takes the commit
        // and the Save below.
        const TriggerRecord& trigger = e.session().workspace().workingCopy.trigger;
        QCOMPARE(trigger.chance.view(), std::string_view("25"));
        QCOMPARE(trigger.condition(0), std::string_view("not EndedInSettlement"));
        QCOMPARE(trigger.condition(1), std::string_view("IsGeneral"));

        pick(e.c().ancillaryList, "beta");
        QCOMPARE(e.c().editedList->itemText(0), QStringLiteral("alpha"));
        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        const std::string file = test::definitionsOf(e.folder);
        // The first condition follows the word "Condition" and each further one stands on its own
        // line with "and" in front.
        QVERIFY(contains(file, "    Condition not EndedInSettlement\r\n          and IsGeneral\r\n"));
        QVERIFY(contains(file, "    AcquireAncillary alpha chance 25\r\n"));
    }

    void theTriggerEditorTellsOfFurtherTriggersOfTheAncillary()
    {
        // Two triggers acquire the same ancillary. The first is the one the dialog edits; the
        // second is only counted in the name box.
        Editor e("Ancillary navigator\r\n    Effect Command  1\r\n\r\n"
                 "Trigger trigger_navigator\r\n    WhenToTest CharacterTurnEnd\r\n"
                 "    AcquireAncillary navigator chance 5\r\n\r\n"
                 "Trigger trigger_navigator2\r\n    WhenToTest CharacterTurnEnd\r\n"
                 "    Condition AtSea\r\n    AcquireAncillary navigator chance 2\r\n");
        int runs = 0;
        runDialogsWith<TriggerEditorDialog>(*e.window, runs, [](TriggerEditorDialog& d) {
            QCOMPARE(d.triggerName->text(), QStringLiteral("trigger_navigator (1 more trigger kept as it is)"));
            QVERIFY(d.triggerName->toolTip().contains(QStringLiteral("trigger_navigator")));
            QTest::mouseClick(d.okButton, Qt::LeftButton);
        });
        QTest::mouseClick(e.c().editTriggerButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // The name itself is the record's, not the box's.
        QCOMPARE(e.session().workspace().workingCopy.trigger.name.view(), std::string_view("trigger_navigator"));
    }

    void theTriggerEditorCancelledHandsNothingBack()
    {
        Editor e;
        int runs = 0;
        runDialogsWith<TriggerEditorDialog>(*e.window, runs, [](TriggerEditorDialog& d) {
            pick(d.usedConditions, "IsGeneral");
            QTest::mouseClick(d.removeButton, Qt::LeftButton);
            // The dialog's own list already lacks the condition, so the two conditions found after
            // Cancel show that the dialog worked on something other than the working copy.
            QCOMPARE(entries(*d.usedConditions), QStringList({"EndedInSettlement"}));
            QTest::mouseClick(d.cancelButton, Qt::LeftButton);
        });
        QTest::mouseClick(e.c().editTriggerButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QCOMPARE(e.session().workspace().workingCopy.trigger.conditionCount(), 2);
        QVERIFY(!e.session().hasUnsavedEdits());
    }

    void theDescriptionsDialogSavesATextWithAnEllipsis()
    {
        Editor e;
        int runs = 0;
        // U+2026 lies beyond U+00FF. The definitions file could not hold it, but this text file is
        // UTF-16.
        const QString typed = QStringLiteral("Counts the stars") + QChar(0x2026) + QStringLiteral(" twice");
        runDialogsWith<DescriptionsDialog>(*e.window, runs, [&typed](DescriptionsDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Descriptions"));
            QCOMPARE(d.nameKey->text(), QStringLiteral("{alpha}"));
            QCOMPARE(d.nameText->toPlainText(), QStringLiteral("Alpha"));
            QCOMPARE(d.descriptionKey->text(), QStringLiteral("{alpha_desc}"));
            QCOMPARE(d.descriptionText->toPlainText(), QStringLiteral("The first one."));
            QVERIFY(d.nameKey->isReadOnly());
            d.descriptionText->setPlainText(typed);
            // The dialog writes the text file itself: the window's Save button is never clicked in
            // this test.
            QTest::mouseClick(d.saveButton, Qt::LeftButton);
        });
        QTest::mouseClick(e.c().editDescriptionsButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(e.services.messages.empty());
        const std::string bytes = e.folder.read("data/text/export_ancillaries.txt");
        // The length is checked first, so that the comparison and the pointer arithmetic below
        // have bytes to work on.
        QVERIFY(bytes.size() > 2 && bytes.compare(0, 2, "\xff\xfe") == 0);
        // Skips the two bytes of the byte order mark and halves the rest, since a UTF-16 unit
        // takes two bytes. Reading the units in place presumes a little-endian machine, which is
        // the file's byte order.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                                static_cast<qsizetype>((bytes.size() - 2) / 2));
        // A key stands on its own line in braces and its text follows on the next; lines end in CR
        // LF.
        QVERIFY(text.contains(QStringLiteral("{alpha_desc}\r\n") + typed + QStringLiteral("\r\n")));
        QVERIFY(!text.contains(QStringLiteral("The first one.")));
    }

    void theDescriptionsDialogTakesTheKeysAsTyped()
    {
        Editor e;
        int runs = 0;
        // The key is typed but not committed, and the dialog still has to use it, so it reads the
        // box's present content.
        typeInto(e.c().descriptionBox, "other_desc");
        runDialogsWith<DescriptionsDialog>(*e.window, runs, [](DescriptionsDialog& d) {
            QCOMPARE(d.descriptionKey->text(), QStringLiteral("{other_desc}"));
            // No entry of the file has this key, and that gives an empty text and not an error.
            QCOMPARE(d.descriptionText->toPlainText(), QString());
            QTest::mouseClick(d.cancelButton, Qt::LeftButton);
        });
        const std::string before = e.folder.read("data/text/export_ancillaries.txt");
        QTest::mouseClick(e.c().editDescriptionsButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(e.folder.read("data/text/export_ancillaries.txt") == before);
    }

    void aDescriptionsFileThatCannotBeReadIsReportedAndNoDialogOpens()
    {
        Editor e;
        int runs = 0;
        runDialogsWith<DescriptionsDialog>(*e.window, runs, [](DescriptionsDialog&) {});
        // Removed only after the window is open, so start-up is not affected and the failure comes
        // from the read that the button starts.
        QVERIFY(std::remove(e.folder.file("data/text/export_ancillaries.txt").c_str()) == 0);
        QTest::mouseClick(e.c().editDescriptionsButton, Qt::LeftButton);
        QCOMPARE(runs, 0);
        QCOMPARE(e.services.messages.size(), std::size_t{1});
        // rfind() with position 0 can match at the very start only, so this tests how the message
        // begins. The rest names the file and differs from run to run.
        QVERIFY(e.services.messages[0].rfind("Error loading ", 0) == 0);
    }

    void aNewAncillaryIsCreatedShownAndSaved()
    {
        Editor e;
        int runs = 0;
        runDialogsWith<NewAncillaryDialog>(*e.window, runs, [](NewAncillaryDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Create New Ancillary"));
            QVERIFY(d.createEnumEntries->isChecked());
            QVERIFY(d.createDescriptions->isChecked());
            // The space becomes "_" in the created name, which every check after the dialog uses.
            QTest::keyClicks(d.nameField, "night watch");
            QTest::mouseClick(d.createButton, Qt::LeftButton);
        });
        QTest::mouseClick(e.c().newAncillaryButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(e.services.messages.empty());
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("night_watch"));
        QCOMPARE(e.c().countBox->text(), QStringLiteral("4 Ancillaries"));
        // The image and the effect come from the template of a new ancillary; the script typed
        // nothing but the name.
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("scribe_ancillary.tga"));
        QCOMPARE(e.c().descriptionBox->text(), QStringLiteral("night_watch_desc"));
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  "}));
        // These entries are already on disk before the window saves: the dialog adds them when
        // Create is clicked. The definitions file gets the ancillary only with the Save below.
        QVERIFY(contains(e.folder.read("data/export_descr_ancillary_enums.txt"),
                         "night_watch\r\nnight_watch_desc\r\nnight_watch_effects_desc\r\n"));

        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        const std::string file = test::definitionsOf(e.folder);
        QVERIFY(contains(file, "Ancillary night_watch\r\n    Image scribe_ancillary.tga\r\n"));
        QVERIFY(contains(file, "Trigger trigger_night_watch\r\n    WhenToTest CharacterTurnEnd\r\n"
                               "    Condition EndedInSettlement\r\n\r\n"
                               "    AcquireAncillary night_watch chance 10\r\n"));
        // Saving reloads the folder, and the selection has to find the new ancillary again by its
        // name.
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("night_watch"));
    }

    void aNewAncillaryCancelledChangesNothing()
    {
        Editor e;
        int runs = 0;
        // Taken before the dialog opens, so that the comparison at the end covers everything the
        // dialog did.
        const std::string enums = e.folder.read("data/export_descr_ancillary_enums.txt");
        runDialogsWith<NewAncillaryDialog>(*e.window, runs, [](NewAncillaryDialog& d) {
            QTest::keyClicks(d.nameField, "nobody");
            QTest::mouseClick(d.cancelButton, Qt::LeftButton);
        });
        QTest::mouseClick(e.c().newAncillaryButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QCOMPARE(e.c().countBox->text(), QStringLiteral("3 Ancillaries"));
        QVERIFY(e.folder.read("data/export_descr_ancillary_enums.txt") == enums);
    }

    void theAboutBoxOpensFromTheButton()
    {
        Editor e;
        int runs = 0;
        runDialogsWith<AboutBox>(*e.window, runs, [](AboutBox& box) {
            QCOMPARE(box.windowTitle(), QStringLiteral("About Orvale"));
            // findChild() finds the label and the button by object name, so renaming either object
            // would make it return null here.
            QCOMPARE(box.findChild<QLabel*>("aboutText")->text(),
                     QStringLiteral("Orvale Version 1.03\nA Brimwick Project"));
            QTest::mouseClick(box.findChild<QPushButton*>("aboutOk"), Qt::LeftButton);
            QCOMPARE(box.result(), int{QDialog::Accepted});
        });
        QTest::mouseClick(e.c().aboutButton, Qt::LeftButton);
        // Opens the box a second time without the button, and the same script closes it, which
        // makes the count two.
        e.window->showAbout();
        QCOMPARE(runs, 2);
        QVERIFY(e.window->isVisible());
    }

    void theAboutEntryOfTheWindowMenuOpensTheSameBox()
    {
#ifndef Q_OS_WIN
        Editor e;
        int runs = 0;
        runDialogsWith<AboutBox>(*e.window, runs, [](AboutBox& box) { box.accept(); });
        QString offered;
        // Queued before the event is sent, because sendEvent() returns only when the menu has
        // closed. The timer then fires in the menu's own event loop, chooses the entry and closes
        // the menu.
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without an open menu the text stays empty, so the comparison after the event fails
            // instead of a null pointer being used.
            if (!menu || menu->actions().isEmpty()) return;
            offered = menu->actions().front()->text();
            menu->actions().front()->trigger();
            menu->close();
        });
        // The event takes the position twice, relative to the window and relative to the screen;
        // both name the same point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), e.window->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(e.window.get(), &event);
        QCOMPARE(offered, QStringLiteral("&About Tamsel..."));
        QCOMPARE(runs, 1);
        QVERIFY(e.window->isVisible());
#endif
    }

    // ---- Choosers ----------------------------------------------------------

    void findChoosesAPictureFromThePictureFolder()
    {
        Editor e;
        // The chosen file lies outside the picture folder on purpose: only its name "beta.tga" is
        // taken over, and the picture is then read from the game's own folder.
        e.services.fileChoice = "/somewhere/else/beta.tga";
        // Start-up may already have asked for repaints, so the later check looks for an increase
        // over this number.
        const int repaints = e.services.repaints;
        QTest::mouseClick(e.c().findButton, Qt::LeftButton);
        QCOMPARE(e.services.fileRequests.size(), std::size_t{1});
        const OpenFileRequest& request = e.services.fileRequests[0];
        QCOMPARE(QString::fromStdString(request.title), QStringLiteral("Locate Picture"));
        QCOMPARE(QString::fromStdString(request.filterName), QStringLiteral("TGA Files (*.tga)"));
        QCOMPARE(QString::fromStdString(request.defaultExtension), QStringLiteral("tga"));
        // The game's paths are written with "\" inside the program, also on systems that use
        // another separator.
        QVERIFY(QString::fromStdString(request.startFolder).endsWith(QStringLiteral("data\\ui\\ancillaries\\")));

        QCOMPARE(e.c().imageBox->text(), QStringLiteral("beta.tga"));
        QCOMPARE(e.session().workspace().workingCopy.image.view(), std::string_view("beta.tga"));
        QVERIFY(e.services.repaints > repaints);
        // The event loop draws it anew from the file before the next input.
        const int paints = e.window->preview().paintCount();
        // Lets the event loop run until a new paint arrives or the time-out of QTRY_VERIFY ends. A
        // plain check would look before the pending paint was handled.
        QTRY_VERIFY(e.window->preview().paintCount() > paints);
        QCOMPARE(e.window->preview().grab().toImage().pixelColor(16, 20), QColor(200, 10, 10));
        // Leaving alpha commits the chosen image, so it counts as an edit like a typed one.
        pick(e.c().ancillaryList, "gamma");
        QCOMPARE(e.c().editedList->itemText(0), QStringLiteral("alpha"));
    }

    void findCancelledChangesNothing()
    {
        Editor e;
        // No fileChoice was set, so the chooser returns an empty optional, which stands for
        // Cancel.
        QTest::mouseClick(e.c().findButton, Qt::LeftButton);
        QCOMPARE(e.services.fileRequests.size(), std::size_t{1});
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("alpha.tga"));
        QVERIFY(!e.session().hasUnsavedEdits());
    }

    void typingAPictureNameDoesNotChangeThePreview()
    {
        Editor e;
        typeInto(e.c().imageBox, "beta.tga");
        // Even a forced repaint keeps alpha's green. The preview follows the picture last shown or
        // chosen, not the text being typed.
        e.window->repaintPreview();
        QCOMPARE(e.window->preview().grab().toImage().pixelColor(16, 20), QColor(10, 200, 30));
    }

    void changeLoadsTheChosenFolderAndRemembersIt()
    {
        Editor e;
        TempFolder other;
        test::writeSampleGame(other);
        // The chooser hands over the folder as a user would pick it; the path box afterwards shows
        // it in the form of other.path(), with its separator.
        e.services.folderChoice = test::workingDirectoryOf(other);
        QTest::mouseClick(e.c().changeButton, Qt::LeftButton);
        QCOMPARE(e.services.folderTitles.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(e.services.folderTitles[0]), QStringLiteral("Locate your RTW install folder"));
        QCOMPARE(e.c().pathBox->text(), QString::fromStdString(other.path()));
        QCOMPARE(e.c().countBox->text(), QStringLiteral("3 Ancillaries"));
        // Written under its lower-case name; the next start-up reads it back.
        QCOMPARE(e.folder.read("tamsel.ini"), other.path());
        // A second window in the same working folder stands for the next start. It gets no folder
        // argument, so the path it shows has to come from the ini file.
        MainWindow next(test::workingDirectoryOf(e.folder));
        next.setScriptedServices(&e.services);
        next.initialise();
        QCOMPARE(next.controls().pathBox->text(), QString::fromStdString(other.path()));
    }

    // ---- Tooltips ---------------------------------------------------------

    void theExcludedListsTipsFollowTheirSelection()
    {
        Editor e;
        QCOMPARE(e.c().cultureBoxes[0]->toolTip(), QStringLiteral("test\nrestore"));
        QCOMPARE(e.c().undoButton->toolTip(), QStringLiteral("Destroy changes since last save for this ancillary"));
        QCOMPARE(e.c().pathBox->toolTip(), QStringLiteral("Your R:TW install folder"));
        QCOMPARE(e.c().availableExcluded->toolTip(), QString());

        pick(e.c().availableExcluded, "beta");
        // A scroll area's mouse events go to its viewport, so the test sends them there and not to
        // the list itself.
        QWidget* viewport = e.c().availableExcluded->viewport();
        // The tip is worked out when the mouse moves over the list. Sending the event directly
        // makes this independent of where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        // The tip is the selected name, a colon and the effects text, with "/" closing each
        // effect.
        QCOMPARE(e.c().availableExcluded->toolTip(), QStringLiteral("beta: Command  3/"));

        // The tip shows the effects as loaded, not an unsaved edit of them.
        pick(e.c().ancillaryList, "beta");
        typeInto(e.c().valueBox, "8");
        // Leaving beta commits the typed 8, so its edited record now differs from the loaded one;
        // the tip below still has to say 3.
        pick(e.c().ancillaryList, "alpha");
        pick(e.c().availableExcluded, "beta");
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        pick(e.c().currentExcluded, "beta");
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e.c().currentExcluded->viewport(), &press);
        QCOMPARE(e.c().currentExcluded->toolTip(), QStringLiteral("beta: Command  3/"));
        // The added name left Available; its selection moved to the next entry.
        QCOMPARE(e.c().availableExcluded->toolTip(), QStringLiteral("gamma: Influence  2/"));
    }

    // ---- Opening a folder --------------------------------------------------

    void aFolderNamedOnTheCommandLineIsOpenedForThisRunOnly()
    {
        // Three separate folders: the one the program runs in, the one its ini file names and the
        // one passed as argument. The checks can then tell which of them was used.
        TempFolder work;
        TempFolder remembered;
        TempFolder named;
        test::writeSampleGame(named);
        // The ini file holds nothing but the path, without a key or a line break.
        work.write("Tamsel.ini", remembered.path());
        ScriptedServices services;
        MainWindow window(test::workingDirectoryOf(work));
        window.setScriptedServices(&services);
        window.initialise(test::workingDirectoryOf(named));
        window.show();
        // The separator is appended, as to a folder chosen with "Change".
        QCOMPARE(window.controls().pathBox->text(), QString::fromStdString(named.path()));
        QCOMPARE(window.controls().countBox->text(), QStringLiteral("3 Ancillaries"));
        QCOMPARE(window.controls().ancillaryList->currentText(), QStringLiteral("alpha"));
        // Saving writes to the named folder; the remembered one stays remembered.
        QTest::mouseClick(window.controls().uniqueBox, Qt::LeftButton);
        QTest::mouseClick(window.controls().saveButton, Qt::LeftButton);
        QVERIFY(contains(test::definitionsOf(named), "    Unique\r\n"));
        QCOMPARE(work.read("Tamsel.ini"), remembered.path());
        // The lower-case file may be absent. Where file names ignore case it is the same file as
        // above and does exist, so then its content has to be unchanged.
        QVERIFY(!work.exists("tamsel.ini") || work.read("tamsel.ini") == remembered.path());
        QVERIFY(services.messages.empty());

        // Without a folder on the command line, the remembered one.
        MainWindow next(test::workingDirectoryOf(work));
        next.setScriptedServices(&services);
        next.initialise();
        // The remembered folder is empty, so its path is what identifies it; no ancillaries could
        // be counted there.
        QCOMPARE(next.controls().pathBox->text(), QString::fromStdString(remembered.path()));
    }

    void theCommandLineTakesOneFolderAndTheHelpOption()
    {
        struct Case {
            QStringList arguments;
            bool help;
            QString folder;  // empty: none
            bool error;
        };
        // "--" ends the options, so "-odd-name" after it is a folder. A second folder is an error
        // though the first is still reported, and an empty argument is an error that gives no
        // folder.
        const Case cases[] = {
            {{"orvale"}, false, {}, false},
            {{"orvale", "/games/rtw"}, false, "/games/rtw", false},
            {{"orvale", "mods/My Mod"}, false, "mods/My Mod", false},
            {{"orvale", "--help"}, true, {}, false},
            {{"orvale", "-h"}, true, {}, false},
            {{"orvale", "--", "-odd-name"}, false, "-odd-name", false},
            {{"orvale", "--verbose"}, false, {}, true},
            {{"orvale", "one", "two"}, false, "one", true},
            {{"orvale", ""}, false, {}, true},
        };
        for (const Case& c : cases) {
            const CommandLine line = parseCommandLine(c.arguments);
            const QString what = c.arguments.join(' ');
            QVERIFY2(line.help == c.help, qPrintable(what));
            // A folder that was not given counts as an empty text here, which matches the empty
            // entries in the table.
            QVERIFY2(line.folder.value_or(QString()) == c.folder, qPrintable(what));
            // Both sides are negations of each other, so this holds exactly when an error text is
            // there for the cases that expect one.
            QVERIFY2(line.error.isEmpty() != c.error, qPrintable(what));
            // asksForHelp() answers the same question as the full parse, and the two must agree
            // for each row.
            QVERIFY2(asksForHelp(c.arguments) == c.help, qPrintable(what));
        }
        QVERIFY(usageText().startsWith(QStringLiteral("Usage: orvale [GAME_FOLDER]\n")));
        QVERIFY(usageText().contains(QStringLiteral("for this run only")));
    }

    void aFolderWithoutADefinitionsFileEmptiesEveryControl()
    {
        Editor e;
        // Beta, the tick and the culture give the controls something that could be left behind, so
        // that empty controls at the end mean they were cleared.
        pick(e.c().ancillaryList, "beta");
        QTest::mouseClick(e.c().uniqueBox, Qt::LeftButton);
        QTest::mouseClick(e.c().cultureBoxes[static_cast<std::size_t>(Culture::Greek)], Qt::LeftButton);
        TempFolder empty;
        e.services.folderChoice = test::workingDirectoryOf(empty);
        // Change asks before it drops edits. Without this Yes the script would answer No and the
        // old folder would stay open.
        e.services.answers = {true};  // discard the unsaved edits
        QTest::mouseClick(e.c().changeButton, Qt::LeftButton);

        QCOMPARE(e.c().pathBox->text(), QString::fromStdString(empty.path()));
        QCOMPARE(e.c().countBox->text(), QStringLiteral("0 Ancillaries"));
        QCOMPARE(e.c().ancillaryList->count(), 0);
        QCOMPARE(e.c().editedList->count(), 0);
        QVERIFY(!e.c().uniqueBox->isChecked());
        // An ancillary that is no longer there cannot overwrite the old ticks, so the boxes have
        // to be cleared explicitly; each is checked.
        for (const QCheckBox* box : e.c().cultureBoxes) QVERIFY2(!box->isChecked(), qPrintable(box->text()));
        for (const QLineEdit* box : {e.c().imageBox, e.c().excludedLine, e.c().culturesLine, e.c().descriptionBox,
                                     e.c().effectsDescriptionBox, e.c().valueBox}) {
            QVERIFY2(box->text().isEmpty(), qPrintable(box->text()));
        }
        for (const QListView* list :
             {e.c().currentExcluded, e.c().availableExcluded, e.c().currentEffects, e.c().availableEffects}) {
            // The lists are emptied even though there is no first ancillary to display in place of
            // the old one.
            QCOMPARE(list->model()->rowCount(), 0);
        }
        QVERIFY(e.services.messages.empty());
    }

    // ---- Messages, titles and names ------------------------------------------

    void loadMessagesWaitForTheWindowAndStandOverIt()
    {
        TempFolder folder;
        test::writeSampleGame(folder);
        // The sample's own definitions stay, so the three ancillaries still load; the added
        // trigger acquires a name that none of them has and so causes one message.
        folder.write("data/export_descr_ancillaries.txt",
                     test::definitionsOf(folder) + "\r\nTrigger trigger_nobody\r\n    WhenToTest PostBattle\r\n"
                                                   "    AcquireAncillary nobody chance 7\r\n");
        MainWindow window(test::workingDirectoryOf(folder));  // Qt's own message boxes
        struct Seen {
            QString text, title;
            QWidget* parent = nullptr;
            bool windowShown = false;
            QPoint centre, windowCentre;
        };
        // The facts are copied while a box is open, because the box may be gone by the time the
        // checks below run.
        std::vector<Seen> seen;
        // A modal box runs its own event loop, in which this timer goes on firing. Without it
        // nothing would press OK and the test would hang in the box.
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, [&seen, &window] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box that is not yet visible is left for a later tick, since its final position is
            // known only once it is shown.
            if (!box || !box->isVisible()) return;
            seen.push_back({box->text(), box->windowTitle(), box->parentWidget(), window.isVisible(),
                            box->frameGeometry().center(), window.frameGeometry().center()});
            // Closes the box, so the call that showed it returns and loading can finish.
            box->accept();
        });
        watch.start();
        window.initialise();
        // Gives a message that was queued too early the chance to appear while the window is still
        // hidden.
        QCoreApplication::processEvents();
        QVERIFY(seen.empty());  // not before the window is on the screen
        window.show();
        // The message comes through the event loop after show(), so the check is repeated until it
        // arrives or the time runs out.
        QTRY_COMPARE(seen.size(), std::size_t{1});
        const Seen& box = seen.front();
        QVERIFY2(box.text.startsWith(QStringLiteral("could not find")), qPrintable(box.text));
        QCOMPARE(box.title, window.windowTitle());
        QCOMPARE(box.parent, &window);
        QVERIFY(box.windowShown);
        // The distance is the sum of the horizontal and vertical offsets. Up to 4 pixels are
        // allowed, as halving odd sizes and placing frames shift the centre slightly.
        QVERIFY2((box.centre - box.windowCentre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2 against %3,%4").arg(box.centre.x()).arg(box.centre.y())
                                .arg(box.windowCentre.x()).arg(box.windowCentre.y())));
        QCOMPARE(window.controls().countBox->text(), QStringLiteral("3 Ancillaries"));
    }

    void everyWindowHasItsOwnTitleAlone()
    {
        // The window system appends a set display name to every title.
        nameApplication();
        // Qt gives the application name when no display name was set, so equality here means that
        // none was set to something else.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        Editor e;
        QStringList titles;
        // Notes the title and rejects without showing the dialog; each title therefore has to be
        // set when the dialog is built.
        e.window->setDialogRunner([&titles](QDialog& dialog) {
            titles << dialog.windowTitle();
            return int{QDialog::Rejected};
        });
        QTest::mouseClick(e.c().editTriggerButton, Qt::LeftButton);
        QTest::mouseClick(e.c().editDescriptionsButton, Qt::LeftButton);
        QTest::mouseClick(e.c().newAncillaryButton, Qt::LeftButton);
        QTest::mouseClick(e.c().aboutButton, Qt::LeftButton);
        QCOMPARE(e.window->windowTitle(), QStringLiteral("Orvale"));
        QCOMPARE(titles, QStringList({"Edit Trigger", "Edit Descriptions", "Create New Ancillary", "About Orvale"}));
    }

    void folderNamesBeyondAsciiShowAsTheSystemSpellsThem()
    {
        TempFolder top;
        const std::string name = "Rome \xC3\x89t\xC3\xA9";  // "Rome Été" in UTF-8, as the system names it
        // path() ends with a separator, so the name can be appended directly.
        const std::string game = top.path() + name;
        // The sample goes into the outer folder first, and the loop then copies the files that
        // this test needs into the folder with the accented name.
        test::writeSampleGame(top);  // the folders below are made by writing into them
        for (const char* file : {"data/export_descr_ancillaries.txt", "data/text/export_ancillaries.txt"}) {
            top.write(name + "/" + file, top.read(file));
        }
        ScriptedServices services;
        MainWindow window(game);
        window.setScriptedServices(&services);
        window.initialise();
        window.show();
        // The expected name is built from code points, so the check does not depend on how the
        // source file is encoded.
        const QString shownName = QStringLiteral("Rome ") + QChar(0xC9) + QStringLiteral("t") + QChar(0xE9);
        QCOMPARE(window.controls().pathBox->text(), QString::fromUtf8(game + "/"));
        QVERIFY(window.controls().pathBox->text().endsWith(shownName + "/"));
        QCOMPARE(window.controls().countBox->text(), QStringLiteral("3 Ancillaries"));

        // A message naming a file of that folder: the folder's name as it is,
        // the game's "\" as this system's separator.
        QVERIFY(std::remove((game + "/data/text/export_ancillaries.txt").c_str()) == 0);
        QTest::mouseClick(window.controls().editDescriptionsButton, Qt::LeftButton);
        QCOMPARE(services.messages.size(), std::size_t{1});
        // The scripted services record the raw bytes of the message. messageText() is the step
        // that turns them into what the user reads, so the test applies it itself.
        const QString shown = messageText(services.messages[0], window.session().gameFolder().text());
        QCOMPARE(shown, QStringLiteral("Error loading ") + QString::fromUtf8(game) +
                            QStringLiteral("/data/text/export_ancillaries.txt"));
    }

    void messagesShowPathsAsTheSystemWritesThem()
    {
        struct Case {
            std::string message, folder;
            QString shown;
        };
        // The same name in two forms: bytes as the system gives them, here UTF-8, and below it the
        // text expected on the screen.
        const std::string ete = "/home/u/Rome \xC3\x89t\xC3\xA9/";
        const QString eteShown = QStringLiteral("/home/u/Rome ") + QChar(0xC9) + "t" + QChar(0xE9) + "/";
        // Only the part that names the given folder is decoded as a path, with "\" turned into
        // "/". Other bytes are taken one by one, so a lone E9, which is not valid UTF-8, still
        // shows as U+00E9. With an empty folder the backslash stays.
        const Case cases[] = {
            {"could not find", ete, "could not find"},
            {"Error loading " + ete + "data\\text\\export_ancillaries.txt", ete,
             "Error loading " + eteShown + "data/text/export_ancillaries.txt"},
            {ete + "data\\text\\export_ancillaries.txt is 9 bytes", ete,
             eteShown + "data/text/export_ancillaries.txt is 9 bytes"},
            // Text of the game's files stays by value, a path of no folder too.
            {"line 3: Effect caf\xE9", ete, "line 3: Effect caf" + QString(QChar(0xE9))},
            {"Failed to open file data\\x.txt", "", "Failed to open file data\\x.txt"},
        };
        for (const Case& c : cases) QCOMPARE(messageText(c.message, c.folder), c.shown);
    }

    // ---- Keys and the mouse --------------------------------------------------

    void ctrlSSaves()
    {
        Editor e;
        e.window->activateWindow();
        // Shortcuts are delivered to the active window only, so the key must wait until the window
        // system has activated this one.
        QVERIFY(QTest::qWaitForWindowActive(e.window.get()));
        QTest::mouseClick(e.c().uniqueBox, Qt::LeftButton);
        // The key goes to a text field, to show that the shortcut wins over the field; the last
        // check makes sure that no letter was typed.
        QTest::keyClick(e.c().imageBox, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(contains(test::definitionsOf(e.folder), "Ancillary alpha\r\n    Image alpha.tga\r\n    Unique\r\n"));
        QVERIFY(!e.session().hasUnsavedEdits());
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("alpha.tga"));  // no "s" typed
    }

    void aDoubleClickMovesAnEntryAcrossItsPair()
    {
        Editor e;
        const auto doubleClick = [](QListView* list, const QString& text) {
            // The row is looked up at each call, since entries change places when they move
            // between the lists.
            const int row = rowOf(*list, text);
            QVERIFY2(row >= 0, qPrintable(text));
            // As the system delivers it: press, release, double-click, release.
            const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            // The first click has already selected the row; the point was computed before it, so
            // both clicks fall on the same entry.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        };
        doubleClick(e.c().availableExcluded, "gamma");
        QCOMPARE(entries(*e.c().currentExcluded), QStringList({"gamma"}));
        QCOMPARE(e.c().excludedLine->text(), QStringLiteral("gamma"));
        // The same gesture on the other list undoes the move, so each list of the pair needs its
        // own connection.
        doubleClick(e.c().currentExcluded, "gamma");
        QCOMPARE(entries(*e.c().currentExcluded), QStringList());
        QVERIFY(entries(*e.c().availableExcluded).contains("gamma"));

        doubleClick(e.c().currentEffects, "Command  ");
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  "}));
        doubleClick(e.c().availableEffects, "Command  ");
        // The entry returns at the end of Current, which was its place before, so the order is the
        // original one.
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  ", "Command  "}));

        // In the trigger editor, " > " adds and " < " takes away.
        int runs = 0;
        // The script leaves the dialog open, so runDialogsWith() rejects it and the moves tried
        // here do not reach the working copy.
        runDialogsWith<TriggerEditorDialog>(*e.window, runs, [&doubleClick](TriggerEditorDialog& d) {
            doubleClick(d.availableConditions, "WonBattle");
            QCOMPARE(entries(*d.usedConditions), QStringList({"EndedInSettlement", "IsGeneral", "WonBattle"}));
            doubleClick(d.usedConditions, "EndedInSettlement");
            QCOMPARE(entries(*d.usedConditions), QStringList({"IsGeneral", "WonBattle"}));
        });
        QTest::mouseClick(e.c().editTriggerButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
    }

    void readOnlyBoxesShowTheStartOfTheirText()
    {
        TempFolder folder;
        std::string file;
        // Starting at 1000 gives each name the same length, a1000 to a1245. Together with b below
        // that makes 247 ancillaries.
        for (int i = 0; i < 246; ++i) file += "Ancillary a" + std::to_string(1000 + i) + "\r\n    Image x.tga\r\n\r\n";
        file += "Ancillary b\r\n    Image x.tga\r\n    ExcludedAncillaries a1000, a1001, a1002\r\n"
                "    ExcludeCultures barbarian, carthaginian, greek, eastern, egyptian, roman\r\n\r\n";
        folder.write("data/export_descr_ancillaries.txt", file);
        ScriptedServices services;
        MainWindow window(test::workingDirectoryOf(folder));
        window.setScriptedServices(&services);
        window.initialise();
        window.show();
        pick(window.controls().ancillaryList, "b");
        QCOMPARE(window.controls().countBox->text(), QStringLiteral("247 Ancillaries"));
        for (const QLineEdit* box : {window.controls().countBox, window.controls().excludedLine,
                                     window.controls().culturesLine, window.controls().pathBox}) {
            QVERIFY(box->isReadOnly());
            // A line edit scrolls to keep its cursor in view, and setting a text puts the cursor
            // at the end. Position 0 therefore means that a long text shows its beginning.
            QVERIFY2(!box->text().isEmpty() && box->cursorPosition() == 0, qPrintable(box->text()));
        }
    }

    // ---- Closing -----------------------------------------------------------

    void enterInAFieldDoesNotCloseTheEditor()
    {
        Editor e;
        // The unsaved tick makes an attempt to close visible: it would raise the question about
        // unsaved changes, so an empty question list shows that neither key tried to close.
        e.c().uniqueBox->click();
        QTest::keyClick(e.c().imageBox, Qt::Key_Return);
        QTest::keyClick(e.c().valueBox, Qt::Key_Enter);
        QVERIFY(e.window->isVisible());
        QVERIFY(e.services.questions.empty());
    }

    void closingWithUnsavedEditsAsksFirst()
    {
        Editor e;
        const std::string before = test::definitionsOf(e.folder);
        e.c().uniqueBox->click();  // not yet committed: still an unsaved edit
        // The script loses an answer with each question, so every attempt to close below gets its
        // own.
        e.services.answers = {false};
        // close() returns false when the window refuses, which is how the No reaches the caller.
        QVERIFY(!e.window->close());
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.services.questions, std::vector<std::string>{"Discard the unsaved changes?"});

        e.services.answers = {false};
        // Escape, the Exit button and close() are three ways out, and each has to ask; that is why
        // three questions are expected below.
        QTest::keyClick(e.window.get(), Qt::Key_Escape);
        QVERIFY(e.window->isVisible());
        e.services.answers = {false};
        QTest::mouseClick(e.c().exitButton, Qt::LeftButton);
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.services.questions.size(), std::size_t{3});

        e.services.answers = {true};
        QTest::mouseClick(e.c().exitButton, Qt::LeftButton);
        QVERIFY(!e.window->isVisible());
        // Yes means discard: the tick is dropped and nothing is written on the way out.
        QVERIFY(test::definitionsOf(e.folder) == before);
    }

    void closingWithNothingUnsavedClosesAtOnceAndWritesNothing()
    {
        Editor e;
        // Moving to another ancillary commits alpha without a difference, so the close that
        // follows has nothing to ask about.
        pick(e.c().ancillaryList, "beta");
        const std::string before = test::definitionsOf(e.folder);
        QVERIFY(e.window->close());
        QVERIFY(!e.window->isVisible());
        QVERIFY(e.services.questions.empty());
        QVERIFY(test::definitionsOf(e.folder) == before);
        // Both spellings are checked, since file names may be case-sensitive. The ini file is for
        // a folder the user has chosen, and none was chosen here.
        QVERIFY(!e.folder.exists("Tamsel.ini") && !e.folder.exists("tamsel.ini"));
    }
};

// As the Q_OBJECT class is defined in this .cpp file, the .moc include has to come after it.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
