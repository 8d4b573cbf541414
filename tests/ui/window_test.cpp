// The main window and its dialogs, opened on temporary game folders and
// driven through their controls as a user would: clicks, ticks, typing and
// selections, with every message box and chooser answered by a script.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "game_fixture.h"
#include "scripted_services.h"
#include "support/temp_folder.h"
#include "ui/about_box.h"
#include "ui/descriptions_dialog.h"
#include "ui/dialog_units.h"
#include "ui/main_window.h"
#include "ui/new_ancillary_dialog.h"
#include "ui/preview_area.h"
#include "ui/text_codec.h"
#include "ui/trigger_editor_dialog.h"
#include "workspace/editor_session.h"

using namespace orvale;
using namespace orvale::ui;
using orvale::test::ScriptedServices;
using orvale::test::TempFolder;

namespace {

// One game folder and the window opened on it.
struct Editor {
    TempFolder folder;
    ScriptedServices services;
    std::unique_ptr<MainWindow> window;

    explicit Editor(bool sample = true)
    {
        if (sample) test::writeSampleGame(folder);
        window = std::make_unique<MainWindow>(test::workingDirectoryOf(folder));
        window->setScriptedServices(&services);
        window->initialise();
        window->show();
    }

    [[nodiscard]] const MainWindow::Controls& c() const { return window->controls(); }
    [[nodiscard]] EditorSession& session() const { return window->session(); }
};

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
    QVERIFY2(row >= 0, qPrintable(text));
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

// The user picks the entry `text` of a drop-down list.
void pick(QComboBox* box, const QString& text)
{
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    box->setCurrentIndex(row);
    emit box->activated(row);
}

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
    window.setDialogRunner([&runs, script](QDialog& dialog) {
        ++runs;
        auto* typed = dynamic_cast<Dialog*>(&dialog);
        if (!typed) return int{QDialog::Rejected};
        dialog.show();
        script(*typed);
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    });
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // ---- Layout --------------------------------------------------------

    void dialogUnitsFollowTheDialogFont()
    {
        QCOMPARE(dialogRect(259, 42, 23, 26), QRect(389, 68, 34, 43));
        QCOMPARE(dialogSize(363, 370), QSize(545, 601));
        QCOMPARE(dialogRect(7, 345, 60, 16), QRect(11, 561, 90, 26));
    }

    void thePreviewLiesInsideTheBlackFrame()
    {
        Editor e;
        QCOMPARE(e.window->size(), QSize(545, 601));
        QCOMPARE(e.window->windowTitle(), QStringLiteral("Orvale"));
        QCOMPARE(e.window->preview().geometry(), QRect(390, 69, 33, 41));
        QVERIFY(e.c().previewFrame->geometry().contains(e.window->preview().geometry()));
        QVERIFY(!e.window->windowIcon().isNull());
    }

    void startUpShowsTheFirstAncillaryWithItsPicture()
    {
        Editor e;
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("alpha"));
        QCOMPARE(e.c().countBox->text(), QStringLiteral("3 Ancillaries"));
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("alpha.tga"));
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  ", "Command  "}));
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("1"));
        QVERIFY(e.c().pathBox->text().startsWith(QString::fromStdString(test::workingDirectoryOf(e.folder))));
        QVERIFY(!e.c().undoButton->isEnabled());
        const QImage shown = e.window->grab(QRect(390, 69, 33, 41)).toImage();
        QCOMPARE(shown.pixelColor(0, 0), QColor(10, 200, 30));
        QCOMPARE(shown.pixelColor(32, 40), QColor(10, 200, 30));
        QVERIFY(e.services.messages.empty());
    }

    void aPictureThatCannotBeShownGivesThePlaceholder()
    {
        Editor e;
        pick(e.c().ancillaryList, "gamma");
        const QImage shown = e.window->preview().grab().toImage();
        QCOMPARE(shown, toImage(placeholderPicture()).convertToFormat(shown.format()));
    }

    void anEmptyGameFolderShowsNothing()
    {
        Editor e(false);
        QCOMPARE(e.c().ancillaryList->count(), 0);
        QCOMPARE(e.c().countBox->text(), QString());
        QVERIFY(e.services.messages.empty());
    }

    // ---- The road of one edit ---------------------------------------------

    void uniqueTickedThenAnotherSelectedThenSavedReachesTheFile()
    {
        Editor e;
        e.c().uniqueBox->click();
        pick(e.c().ancillaryList, "beta");
        QCOMPARE(e.c().editedList->count(), 1);
        QCOMPARE(e.c().editedList->itemText(0), QStringLiteral("alpha"));
        QVERIFY(!e.c().undoButton->isEnabled());
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("beta.tga"));
        QCOMPARE(e.window->preview().grab().toImage().pixelColor(5, 5), QColor(200, 10, 10));

        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        QVERIFY(e.services.messages.empty());
        const std::string file = test::definitionsOf(e.folder);
        QVERIFY(contains(file, "Ancillary alpha\r\n    Image alpha.tga\r\n    Unique\r\n"));
        QVERIFY(contains(file, "Ancillary beta\r\n    Image beta.tga\r\n    ExcludeCultures roman\r\n"));
        // Saved and reloaded: nothing is edited, and beta is still shown.
        QCOMPARE(e.c().editedList->count(), 0);
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("beta"));
        QVERIFY(!e.session().hasUnsavedEdits());
    }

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
        typeInto(e.c().valueBox, "5");
        pick(e.c().currentEffects, "Command  ");
        QCOMPARE(e.c().valueBox->text(), QStringLiteral("2"));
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
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Command  ", "Influence  "}));
        QVERIFY(!entries(*e.c().availableEffects).contains("Influence  "));
        pick(e.c().currentEffects, "Command  ");
        QTest::mouseClick(e.c().removeEffectButton, Qt::LeftButton);
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  "}));
        QVERIFY(entries(*e.c().availableEffects).contains("Command  "));
    }

    void anExclusionAddedAndRemoved()
    {
        Editor e;
        pick(e.c().availableExcluded, "gamma");
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        pick(e.c().availableExcluded, "beta");
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        QCOMPARE(entries(*e.c().currentExcluded), QStringList({"gamma", "beta"}));
        QCOMPARE(e.c().excludedLine->text(), QStringLiteral("gamma, beta"));
        QCOMPARE(entries(*e.c().availableExcluded), QStringList({"alpha"}));

        pick(e.c().currentExcluded, "gamma");
        QTest::mouseClick(e.c().removeExclusionButton, Qt::LeftButton);
        QCOMPARE(e.c().excludedLine->text(), QStringLiteral("beta"));
        QCOMPARE(entries(*e.c().availableExcluded), QStringList({"alpha", "gamma"}));

        pick(e.c().ancillaryList, "gamma");
        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        QVERIFY(contains(test::definitionsOf(e.folder), "Ancillary alpha\r\n    Image alpha.tga\r\n"
                                                         "    ExcludedAncillaries beta\r\n"));
    }

    void culturesTickedInAnyOrderGiveTheFixedOrder()
    {
        Editor e;
        const auto& boxes = e.c().cultureBoxes;
        QCOMPARE(boxes[static_cast<std::size_t>(Culture::Roman)]->text(), QStringLiteral("Roman"));
        QTest::mouseClick(boxes[static_cast<std::size_t>(Culture::Greek)], Qt::LeftButton);
        QCOMPARE(e.c().culturesLine->text(), QStringLiteral("greek"));
        QTest::mouseClick(boxes[static_cast<std::size_t>(Culture::Barbarian)], Qt::LeftButton);
        QCOMPARE(e.c().culturesLine->text(), QStringLiteral("barbarian, greek"));
        // Beta's stored text ticks its box on display.
        pick(e.c().ancillaryList, "beta");
        QVERIFY(boxes[static_cast<std::size_t>(Culture::Roman)]->isChecked());
        QVERIFY(!boxes[static_cast<std::size_t>(Culture::Greek)]->isChecked());
        QCOMPARE(e.c().culturesLine->text(), QStringLiteral("roman"));
        QCOMPARE(e.c().editedList->itemText(0), QStringLiteral("alpha"));
    }

    void undoShowsTheLoadedAncillaryAgain()
    {
        Editor e;
        e.c().uniqueBox->click();
        typeInto(e.c().imageBox, "other.tga");
        pick(e.c().ancillaryList, "beta");
        pick(e.c().editedList, "alpha");
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("alpha"));
        QVERIFY(e.c().uniqueBox->isChecked());
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("other.tga"));
        QVERIFY(e.c().undoButton->isEnabled());

        QTest::mouseClick(e.c().undoButton, Qt::LeftButton);
        QVERIFY(!e.c().uniqueBox->isChecked());
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("alpha.tga"));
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
        QSignalSpy ancillaryChanges(ancillaries, &QAbstractItemModel::dataChanged);
        QSignalSpy availableChanges(available, &QAbstractItemModel::dataChanged);
        QSignalSpy availableRemovals(available, &QAbstractItemModel::rowsRemoved);
        QTest::mouseClick(e.c().cultureBoxes[0], Qt::LeftButton);
        pick(e.c().currentEffects, "Command  ");
        QCOMPARE(ancillaryChanges.count(), 0);
        QCOMPARE(availableChanges.count(), 0);
        pick(e.c().availableExcluded, "beta");
        QTest::mouseClick(e.c().addExclusionButton, Qt::LeftButton);
        QCOMPARE(ancillaryChanges.count(), 0);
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
        runDialogsWith<TriggerEditorDialog>(*e.window, runs, [](TriggerEditorDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Trigger"));
            QCOMPARE(d.triggerName->text(), QStringLiteral("trigger_alpha"));
            QCOMPARE(d.chance->text(), QStringLiteral("5"));
            QCOMPARE(d.eventChoice->currentText(), QStringLiteral("CharacterTurnEnd"));
            QCOMPARE(entries(*d.usedConditions), QStringList({"EndedInSettlement", "IsGeneral"}));
            QVERIFY(entries(*d.availableConditions).contains("WonBattle"));
            typeInto(d.chance, "25");
            pick(d.usedConditions, "EndedInSettlement");
            QTest::mouseClick(d.notBox, Qt::LeftButton);
            QTest::mouseClick(d.okButton, Qt::LeftButton);
        });
        QTest::mouseClick(e.c().editTriggerButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        const TriggerRecord& trigger = e.session().workspace().workingCopy.trigger;
        QCOMPARE(trigger.chance.view(), std::string_view("25"));
        QCOMPARE(trigger.condition(0), std::string_view("not EndedInSettlement"));
        QCOMPARE(trigger.condition(1), std::string_view("IsGeneral"));

        pick(e.c().ancillaryList, "beta");
        QCOMPARE(e.c().editedList->itemText(0), QStringLiteral("alpha"));
        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        const std::string file = test::definitionsOf(e.folder);
        QVERIFY(contains(file, "    Condition not EndedInSettlement\r\n          and IsGeneral\r\n"));
        QVERIFY(contains(file, "    AcquireAncillary alpha chance 25\r\n"));
    }

    void theTriggerEditorCancelledHandsNothingBack()
    {
        Editor e;
        int runs = 0;
        runDialogsWith<TriggerEditorDialog>(*e.window, runs, [](TriggerEditorDialog& d) {
            pick(d.usedConditions, "IsGeneral");
            QTest::mouseClick(d.removeButton, Qt::LeftButton);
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
        const QString typed = QStringLiteral("Counts the stars") + QChar(0x2026) + QStringLiteral(" twice");
        runDialogsWith<DescriptionsDialog>(*e.window, runs, [&typed](DescriptionsDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Descriptions"));
            QCOMPARE(d.nameKey->text(), QStringLiteral("{alpha}"));
            QCOMPARE(d.nameText->toPlainText(), QStringLiteral("Alpha"));
            QCOMPARE(d.descriptionKey->text(), QStringLiteral("{alpha_desc}"));
            QCOMPARE(d.descriptionText->toPlainText(), QStringLiteral("The first one."));
            QVERIFY(d.nameKey->isReadOnly());
            d.descriptionText->setPlainText(typed);
            QTest::mouseClick(d.saveButton, Qt::LeftButton);
        });
        QTest::mouseClick(e.c().editDescriptionsButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(e.services.messages.empty());
        const std::string bytes = e.folder.read("data/text/export_ancillaries.txt");
        QVERIFY(bytes.size() > 2 && bytes.compare(0, 2, "\xff\xfe") == 0);
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                                static_cast<qsizetype>((bytes.size() - 2) / 2));
        QVERIFY(text.contains(QStringLiteral("{alpha_desc}\r\n") + typed + QStringLiteral("\r\n")));
        QVERIFY(!text.contains(QStringLiteral("The first one.")));
    }

    void theDescriptionsDialogTakesTheKeysAsTyped()
    {
        Editor e;
        int runs = 0;
        typeInto(e.c().descriptionBox, "other_desc");
        runDialogsWith<DescriptionsDialog>(*e.window, runs, [](DescriptionsDialog& d) {
            QCOMPARE(d.descriptionKey->text(), QStringLiteral("{other_desc}"));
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
        QVERIFY(std::remove(e.folder.file("data/text/export_ancillaries.txt").c_str()) == 0);
        QTest::mouseClick(e.c().editDescriptionsButton, Qt::LeftButton);
        QCOMPARE(runs, 0);
        QCOMPARE(e.services.messages.size(), std::size_t{1});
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
            QTest::keyClicks(d.nameField, "night watch");
            QTest::mouseClick(d.createButton, Qt::LeftButton);
        });
        QTest::mouseClick(e.c().newAncillaryButton, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(e.services.messages.empty());
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("night_watch"));
        QCOMPARE(e.c().countBox->text(), QStringLiteral("4 Ancillaries"));
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("scribe_ancillary.tga"));
        QCOMPARE(e.c().descriptionBox->text(), QStringLiteral("night_watch_desc"));
        QCOMPARE(entries(*e.c().currentEffects), QStringList({"Influence  "}));
        QVERIFY(contains(e.folder.read("data/export_descr_ancillary_enums.txt"),
                         "night_watch\r\nnight_watch_desc\r\nnight_watch_effects_desc\r\n"));

        QTest::mouseClick(e.c().saveButton, Qt::LeftButton);
        const std::string file = test::definitionsOf(e.folder);
        QVERIFY(contains(file, "Ancillary night_watch\r\n    Image scribe_ancillary.tga\r\n"));
        QVERIFY(contains(file, "Trigger trigger_night_watch\r\n    WhenToTest CharacterTurnEnd\r\n"
                               "    Condition EndedInSettlement\r\n\r\n"
                               "    AcquireAncillary night_watch chance 10\r\n"));
        QCOMPARE(e.c().ancillaryList->currentText(), QStringLiteral("night_watch"));
    }

    void aNewAncillaryCancelledChangesNothing()
    {
        Editor e;
        int runs = 0;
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
            QCOMPARE(box.findChild<QLabel*>("aboutText")->text(),
                     QStringLiteral("Orvale Version 1.03\nA Brimwick Project"));
            QTest::mouseClick(box.findChild<QPushButton*>("aboutOk"), Qt::LeftButton);
            QCOMPARE(box.result(), int{QDialog::Accepted});
        });
        QTest::mouseClick(e.c().aboutButton, Qt::LeftButton);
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
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu->actions().isEmpty()) return;
            offered = menu->actions().front()->text();
            menu->actions().front()->trigger();
            menu->close();
        });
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
        e.services.fileChoice = "/somewhere/else/beta.tga";
        const int repaints = e.services.repaints;
        QTest::mouseClick(e.c().findButton, Qt::LeftButton);
        QCOMPARE(e.services.fileRequests.size(), std::size_t{1});
        const OpenFileRequest& request = e.services.fileRequests[0];
        QCOMPARE(QString::fromStdString(request.title), QStringLiteral("Locate Picture"));
        QCOMPARE(QString::fromStdString(request.filterName), QStringLiteral("TGA Files (*.tga)"));
        QCOMPARE(QString::fromStdString(request.defaultExtension), QStringLiteral("tga"));
        QVERIFY(QString::fromStdString(request.startFolder).endsWith(QStringLiteral("data\\ui\\ancillaries\\")));

        QCOMPARE(e.c().imageBox->text(), QStringLiteral("beta.tga"));
        QCOMPARE(e.session().workspace().workingCopy.image.view(), std::string_view("beta.tga"));
        QVERIFY(e.services.repaints > repaints);
        // The event loop draws it anew from the file before the next input.
        const int paints = e.window->preview().paintCount();
        QTRY_VERIFY(e.window->preview().paintCount() > paints);
        QCOMPARE(e.window->preview().grab().toImage().pixelColor(16, 20), QColor(200, 10, 10));
        pick(e.c().ancillaryList, "gamma");
        QCOMPARE(e.c().editedList->itemText(0), QStringLiteral("alpha"));
    }

    void findCancelledChangesNothing()
    {
        Editor e;
        QTest::mouseClick(e.c().findButton, Qt::LeftButton);
        QCOMPARE(e.services.fileRequests.size(), std::size_t{1});
        QCOMPARE(e.c().imageBox->text(), QStringLiteral("alpha.tga"));
        QVERIFY(!e.session().hasUnsavedEdits());
    }

    void typingAPictureNameDoesNotChangeThePreview()
    {
        Editor e;
        typeInto(e.c().imageBox, "beta.tga");
        e.window->repaintPreview();
        QCOMPARE(e.window->preview().grab().toImage().pixelColor(16, 20), QColor(10, 200, 30));
    }

    void changeLoadsTheChosenFolderAndRemembersIt()
    {
        Editor e;
        TempFolder other;
        test::writeSampleGame(other);
        e.services.folderChoice = test::workingDirectoryOf(other);
        QTest::mouseClick(e.c().changeButton, Qt::LeftButton);
        QCOMPARE(e.services.folderTitles.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(e.services.folderTitles[0]), QStringLiteral("Locate your RTW install folder"));
        QCOMPARE(e.c().pathBox->text(), QString::fromStdString(other.path()));
        QCOMPARE(e.c().countBox->text(), QStringLiteral("3 Ancillaries"));
        // Written under its lower-case name; the next start-up reads it back.
        QCOMPARE(e.folder.read("tamsel.ini"), other.path());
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
        QWidget* viewport = e.c().availableExcluded->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QCOMPARE(e.c().availableExcluded->toolTip(), QStringLiteral("beta: Command  3/"));

        // The tip shows the effects as loaded, not an unsaved edit of them.
        pick(e.c().ancillaryList, "beta");
        typeInto(e.c().valueBox, "8");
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

    // ---- Closing -----------------------------------------------------------

    void enterInAFieldDoesNotCloseTheEditor()
    {
        Editor e;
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
        e.services.answers = {false};
        QVERIFY(!e.window->close());
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.services.questions, std::vector<std::string>{"Discard the unsaved changes?"});

        e.services.answers = {false};
        QTest::keyClick(e.window.get(), Qt::Key_Escape);
        QVERIFY(e.window->isVisible());
        e.services.answers = {false};
        QTest::mouseClick(e.c().exitButton, Qt::LeftButton);
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.services.questions.size(), std::size_t{3});

        e.services.answers = {true};
        QTest::mouseClick(e.c().exitButton, Qt::LeftButton);
        QVERIFY(!e.window->isVisible());
        QVERIFY(test::definitionsOf(e.folder) == before);
    }

    void closingWithNothingUnsavedClosesAtOnceAndWritesNothing()
    {
        Editor e;
        pick(e.c().ancillaryList, "beta");
        const std::string before = test::definitionsOf(e.folder);
        QVERIFY(e.window->close());
        QVERIFY(!e.window->isVisible());
        QVERIFY(e.services.questions.empty());
        QVERIFY(test::definitionsOf(e.folder) == before);
        QVERIFY(!e.folder.exists("Tamsel.ini") && !e.folder.exists("tamsel.ini"));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
