// The layout of the main window and its dialogs: at the base units of the
// templates every rectangle is where the templates put it, and with the
// faces and sizes a user may have (DejaVu Sans at 8, 9 and 10 points, the
// wide DejaVu Sans Mono at 9) every label, check box, button and read-only
// box shows its whole text.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "game_fixture.h"
#include "scripted_services.h"
#include "support/temp_folder.h"
#include "ui/about_box.h"
#include "ui/controls.h"
#include "ui/dialog_layout.h"
#include "ui/descriptions_dialog.h"
#include "ui/dialog_units.h"
#include "ui/main_window.h"
#include "ui/new_ancillary_dialog.h"
#include "ui/preview_area.h"
#include "ui/trigger_editor_dialog.h"

using namespace orvale;
using namespace orvale::ui;
using orvale::test::ScriptedServices;
using orvale::test::TempFolder;

namespace {

// Where Debian's fonts-dejavu-core puts the faces.
const QString kDejaVuFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// A rectangle in template units as pixels at base units of 6 x 13: each edge
// rounded to the nearest pixel, half-way values up.
QRect templateRect(int x, int y, int w, int h)
{
    // Adding half the divisor before the integer division rounds to nearest: 7 units across are
    // 10.5 pixels and give 44 / 4 = 11. This holds for values from zero up, as division truncates
    // towards zero.
    const auto px = [](int u) { return (u * 6 + 2) / 4; };
    const auto py = [](int u) { return (u * 13 + 4) / 8; };
    // Width and height are differences of rounded edges, not rounded themselves, so equal widths
    // can differ by a pixel. The two effect lists are both 105 units wide: the one at 29 spans
    // pixels 44 to 201, which is 157, and the one at 166 spans 249 to 407, which is 158.
    return {px(x), py(y), px(x + w) - px(x), py(y + h) - py(y)};
}

// Gives the caption a control can be found by. Check boxes and push buttons share the
// QAbstractButton branch; other widgets, text fields among them, give an empty string and so have
// to be passed by pointer.
QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    return {};
}

// A control of the template: found by its text, or given.
struct Placed {
    // Used only when `control` is null, and compared whole, so a line break or a trailing space in
    // a caption counts.
    QString text;
    const QWidget* control;
    // Template units measured from the window's top left, also for controls that appear inside a
    // group box. They are compared with geometry(), which is relative to the parent widget, so the
    // controls have to be placed in the window's own coordinates.
    int x, y, w, h;
};

// Compares the window's size and then each row with no tolerance. A failed check returns from this
// function only: the test is marked failed, but the caller carries on with the next window.
void checkRectangles(const QWidget& window, QSize client, const std::vector<Placed>& table)
{
    // The main window's 363 x 370 units, for example, must come to 545 x 601 pixels.
    QCOMPARE(window.size(), templateRect(0, 0, client.width(), client.height()).size());
    for (const Placed& row : table) {
        const QRect expected = templateRect(row.x, row.y, row.w, row.h);
        if (row.control) {
            QVERIFY2(row.control->geometry() == expected,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(row.control->metaObject()->className()).arg(row.x).arg(row.y)));
            continue;
        }
        // Captions repeat, as "Current:" does for the exclusions and for the effects, so a row
        // passes when any control with its text has the rectangle. The places of all those
        // controls are gathered in `seen` for the failure message.
        bool found = false;
        QStringList seen;
        for (const QWidget* child : window.findChildren<QWidget*>()) {
            if (textOf(child) != row.text) continue;
            found = found || child->geometry() == expected;
            seen << QStringLiteral("%1,%2 %3x%4")
                        .arg(child->x()).arg(child->y()).arg(child->width()).arg(child->height());
        }
        QVERIFY2(found, qPrintable(QStringLiteral("\"%1\": expected %2,%3 %4x%5, found %6")
                                       .arg(row.text).arg(expected.x()).arg(expected.y())
                                       .arg(expected.width()).arg(expected.height()).arg(seen.join("; "))));
    }
}

QSizeF textExtent(const QWidget& widget, const QString& text)
{
    // With TextShowMnemonic an ampersand marking a shortcut adds no width, as when the control
    // draws it. Line breaks are honoured, so a label of two lines is measured at its full height.
    return QFontMetricsF(widget.font()).size(Qt::TextShowMnemonic, text);
}

bool holds(const QRect& area, QSizeF text)
{
    // Text sizes are fractional and areas whole pixels, so the size is rounded up: a text 40.2
    // wide needs 41.
    return area.width() >= std::ceil(text.width()) && area.height() >= std::ceil(text.height());
}

QString describe(const QWidget& widget, const QString& text, const QRect& area)
{
    return QStringLiteral("%1 \"%2\" (%3 x %4 for %5 x %6) in %7")
        .arg(widget.metaObject()->className(), text)
        .arg(area.width()).arg(area.height())
        .arg(textExtent(widget, text).width()).arg(textExtent(widget, text).height())
        .arg(widget.window()->windowTitle());
}

// Every label, check box, button and read-only box of `window`: its size
// hint fits its rectangle, and its text fits the part of it where the
// style draws text. Returns the number of controls looked at, or -1 with
// the first that cuts its text told (unless `quiet`).
int checkTextsFit(const QWidget& window, bool quiet = false)
{
    int checked = 0;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // findChildren also goes down into children that are windows of their own, such as the
        // popup of a drop-down list; those are not part of this layout. Group boxes are passed
        // over as well, while the controls within them are still examined.
        if (widget->window() != &window || qobject_cast<const QGroupBox*>(widget)) continue;
        QRect area;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty()) continue;  // the About box's icon
            text = label->text();
            area = label->contentsRect();
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.rect = button->rect();
            text = button->text();
            // The style knows how much of the button its frame and margins take, so the text is
            // held against the part that is left and not against the whole button.
            area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.rect = box->rect();
            text = box->text();
            area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            // The contents rectangle of a check box covers only its text. The square to tick is
            // therefore compared with the height separately, or a box too low for it would pass.
            const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, box);
            if (box->height() < indicator) {
                if (!quiet) qWarning("%s", qPrintable(describe(*box, text, area)));
                return -1;
            }
        } else if (const auto* edit = dynamic_cast<const TextBox*>(widget)) {
            // Editable fields are left out, since their text scrolls as the user types.
            if (!edit->isReadOnly()) continue;
            // The whole of the count box, for the largest mods too; the first
            // letters of the others, whose texts can be of any length.
            text = edit->text().isEmpty() ? QStringLiteral("Xg") : edit->text();
            // The sample game has only three ancillaries, so its own count would be too short to
            // test the box; a wide text is measured in its place.
            if (edit->objectName() == QLatin1String("countBox")) text = QStringLiteral("1000 Ancillaries");
            // A text wider than its box counts as cut in the count box. Elsewhere it is accepted
            // if the cursor is at position 0, which keeps the beginning in view; then only the
            // first letter is measured, so the height is still checked.
            if (QFontMetricsF(edit->font()).horizontalAdvance(text) > edit->textArea().width()) {
                if (edit->objectName() == QLatin1String("countBox") || edit->cursorPosition() != 0) {
                    if (!quiet) qWarning("%s", qPrintable(describe(*edit, text, edit->textArea())));
                    return -1;
                }
                text = text.left(1);
            }
            area = edit->textArea();
        } else {
            // Lists, combo boxes, frames and the like are neither checked nor counted.
            continue;
        }
        const QSize hint = widget->sizeHint();
        // The two tests complement each other: the size hint includes the frame and margins the
        // widget asks for, while holds compares the bare text with the area it is drawn in.
        if (hint.width() > widget->width() || hint.height() > widget->height() || !holds(area, textExtent(*widget, text))) {
            if (!quiet) {
                qWarning("%s; size hint %d x %d in %d x %d", qPrintable(describe(*widget, text, area)), hint.width(),
                         hint.height(), widget->width(), widget->height());
            }
            // The first cut text ends the search. The value -1 stays apart from 0, which means
            // that nothing was there to check.
            return -1;
        }
        ++checked;
    }
    return checked;
}

// The main window on a small game folder, and every dialog it opens, each
// handed to `check` while it is shown.
void openEveryWindow(const std::function<void(QWidget&)>& check)
{
    // The folder and the services are declared before the window, so they outlive it.
    TempFolder folder;
    test::writeSampleGame(folder);
    ScriptedServices services;
    MainWindow window(test::workingDirectoryOf(folder));
    // The services are put in place before initialise runs, so that no message box can stop the
    // test while the window loads its files.
    window.setScriptedServices(&services);
    window.initialise();
    window.show();
    check(window);
    int runs = 0;
    // The runner takes the place of a blocking exec(): it shows the dialog, hands it to `check`,
    // closes it and reports Rejected to the window. The click that opened the dialog then returns,
    // and the next one can follow.
    window.setDialogRunner([&](QDialog& dialog) {
        ++runs;
        dialog.show();
        check(dialog);
        dialog.reject();
        return int{QDialog::Rejected};
    });
    // The order of the clicks is the order in which `check` sees the dialogs, and one test
    // compares the list of titles with it.
    QTest::mouseClick(window.controls().editTriggerButton, Qt::LeftButton);
    QTest::mouseClick(window.controls().editDescriptionsButton, Qt::LeftButton);
    QTest::mouseClick(window.controls().newAncillaryButton, Qt::LeftButton);
    QTest::mouseClick(window.controls().aboutButton, Qt::LeftButton);
    // A button that opens nothing would leave its dialog unchecked without a sign, so the number
    // of runs is compared at the end.
    QCOMPARE(runs, 4);
}

}  // namespace

// The tests share two settings that belong to the whole process, the application's font and the
// forced base units. A test sets them before it opens a window, and cleanup puts both back.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Taken once, before a test changes the application's font, so that cleanup has the
        // original to return to.
        defaultFont_ = QApplication::font();
        for (const char* file : {"DejaVuSans.ttf", "DejaVuSansMono.ttf"}) {
            // addApplicationFont returns -1 when it cannot load a file. A skip in initTestCase
            // skips the whole class, since measurements in a substitute face would mean nothing.
            if (QFontDatabase::addApplicationFont(kDejaVuFolder + QLatin1String(file)) < 0) {
                QSKIP(qPrintable(QStringLiteral("%1%2 is missing: install the DejaVu fonts (Debian: fonts-dejavu-core)")
                                     .arg(kDejaVuFolder, QLatin1String(file))));
            }
        }
    }

    void cleanup()
    {
        // Qt Test calls cleanup after every test and every data row, failed ones included, so
        // forced units or a changed font cannot reach the next one.
        forceBaseUnits(std::nullopt);
        QApplication::setFont(defaultFont_);
    }

    void atTheTemplatesBaseUnitsEveryRectangleIsInItsPlace()
    {
        // Has to come before the windows are built, because the expected rectangles are computed
        // for 6 x 13 whatever font is installed.
        forceBaseUnits(BaseUnits{6, 13});
        openEveryWindow([](QWidget& window) {
            // One callback receives all five windows and picks the table by type.
            if (auto* main = qobject_cast<MainWindow*>(&window)) {
                const MainWindow::Controls& c = main->controls();
                // Rows with a caption are searched for by it; rows with empty braces name their
                // control directly, as lists, fields and the small add and remove buttons have no
                // caption here to search for.
                std::vector<Placed> table{
                    {"RTW Path:", nullptr, 8, 10, 36, 11}, {{}, c.pathBox, 48, 8, 249, 14},
                    {"Change", nullptr, 306, 8, 50, 14}, {"Ancillaries", nullptr, 7, 25, 349, 316},
                    {"Ancillary:", nullptr, 12, 40, 34, 9}, {{}, c.ancillaryList, 77, 38, 113, 14},
                    {"Unique", nullptr, 199, 40, 45, 10}, {{}, c.previewFrame, 259, 42, 23, 26},
                    {{}, c.countBox, 294, 34, 54, 14}, {"Image:", nullptr, 12, 56, 34, 9},
                    {{}, c.imageBox, 77, 54, 113, 14}, {"Find", nullptr, 199, 54, 53, 14},
                    {"Edited Ancillaries:", nullptr, 12, 73, 60, 9}, {{}, c.editedList, 77, 72, 113, 14},
                    {"Edit Trigger", nullptr, 199, 72, 53, 14}, {"New Ancillary", nullptr, 259, 72, 53, 14},
                    {"ExcludedAncillaries", nullptr, 15, 87, 318, 94}, {"Current:", nullptr, 30, 97, 68, 9},
                    {{}, c.currentExcluded, 30, 108, 120, 45}, {{}, c.addExclusionButton, 166, 113, 18, 9},
                    {{}, c.removeExclusionButton, 166, 137, 18, 9}, {"Available:", nullptr, 200, 97, 68, 9},
                    {{}, c.availableExcluded, 200, 109, 120, 45}, {{}, c.excludedLine, 29, 158, 291, 14},
                    {"ExcludedCultures", nullptr, 15, 184, 318, 39}, {"Barbarian", nullptr, 33, 194, 45, 12},
                    {"Carthaginian", nullptr, 79, 194, 55, 12}, {"Greek", nullptr, 135, 194, 35, 12},
                    {"Eastern", nullptr, 33, 207, 45, 12}, {"Egyptian", nullptr, 79, 207, 55, 12},
                    {"Roman", nullptr, 135, 207, 35, 12}, {{}, c.culturesLine, 178, 198, 144, 14},
                    {"Descriptions", nullptr, 15, 226, 318, 47}, {"Description:", nullptr, 33, 239, 58, 9},
                    {{}, c.descriptionBox, 98, 237, 113, 14}, {"EffectsDescription:", nullptr, 33, 256, 64, 9},
                    {{}, c.effectsDescriptionBox, 98, 254, 113, 14}, {"Edit", nullptr, 222, 245, 53, 14},
                    {"Effects", nullptr, 15, 276, 318, 58}, {"Current:", nullptr, 29, 285, 68, 9},
                    {{}, c.currentEffects, 29, 296, 105, 30}, {{}, c.addEffectButton, 142, 299, 18, 9},
                    {{}, c.removeEffectButton, 142, 313, 18, 9}, {"Available:", nullptr, 166, 285, 68, 9},
                    {{}, c.availableEffects, 166, 296, 105, 30}, {"Value:", nullptr, 283, 285, 38, 9},
                    {{}, c.valueBox, 281, 296, 47, 14}, {"About", nullptr, 7, 345, 60, 16},
                    {"Save", nullptr, 76, 345, 60, 16}, {"Undo Ancillary Changes", nullptr, 147, 345, 88, 16},
                    {"Exit", nullptr, 247, 345, 60, 16}};
                // The preview frame at 259,42 units begins at pixel 389,68, which gives the 390,69
                // expected for the picture below. The picture itself is a fixed 33 x 41 pixels and
                // is not scaled from units.
                checkRectangles(window, {363, 370}, table);
                // The picture: its top-left one pixel inside the frame's.
                QCOMPARE(main->preview().geometry(), QRect(390, 69, 33, 41));
            } else if (auto* t = dynamic_cast<TriggerEditorDialog*>(&window)) {
                // The dialog's own members give the fields and lists, and captions the rest. The
                // size in braces is the client area, again in units.
                checkRectangles(window, {312, 262},
                                {{{}, t->okButton, 255, 6, 50, 14}, {{}, t->cancelButton, 255, 25, 50, 14},
                                 {"Trigger Name", nullptr, 7, 6, 218, 29}, {{}, t->triggerName, 13, 17, 199, 12},
                                 {"When To Test", nullptr, 7, 39, 298, 31}, {{}, t->eventChoice, 14, 50, 107, 13},
                                 {"Chance to acquire ancillary:", nullptr, 127, 51, 93, 11},
                                 {{}, t->chance, 219, 50, 33, 12}, {"Conditions", nullptr, 7, 74, 298, 180},
                                 {"Available Conditions:", nullptr, 17, 87, 87, 8},
                                 {{}, t->availableConditions, 15, 97, 96, 59}, {{}, t->removeButton, 114, 107, 18, 9},
                                 {{}, t->addButton, 114, 131, 18, 9}, {"Used Conditions:", nullptr, 139, 87, 87, 8},
                                 {{}, t->usedConditions, 134, 97, 96, 59}, {"NOT", nullptr, 236, 97, 26, 14},
                                 {"Boolean expression:", nullptr, 233, 112, 68, 10},
                                 {{}, t->expression, 233, 123, 67, 15}, {"Parse Text", nullptr, 234, 165, 59, 11},
                                 {"Full text:", nullptr, 17, 167, 47, 8}, {{}, t->fullText, 15, 178, 277, 68}});
            } else if (auto* ds = dynamic_cast<DescriptionsDialog*>(&window)) {
                // The space at the end of "Identification " belongs to the caption; without it the
                // comparison would find no control.
                checkRectangles(window, {284, 146},
                                {{{}, ds->saveButton, 227, 7, 50, 14}, {{}, ds->cancelButton, 227, 25, 50, 14},
                                 {"Identification ", nullptr, 7, 7, 194, 28}, {{}, ds->nameKey, 13, 17, 106, 12},
                                 {{}, ds->nameText, 129, 17, 63, 12}, {"Description", nullptr, 7, 37, 270, 45},
                                 {{}, ds->descriptionKey, 13, 46, 176, 12}, {{}, ds->descriptionText, 13, 63, 257, 12},
                                 {"Effects Description", nullptr, 7, 84, 270, 45},
                                 {{}, ds->effectsKey, 13, 94, 176, 12}, {{}, ds->effectsText, 13, 110, 257, 12}});
            } else if (auto* n = dynamic_cast<NewAncillaryDialog*>(&window)) {
                checkRectangles(window, {240, 81},
                                {{{}, n->createButton, 183, 7, 50, 14}, {{}, n->cancelButton, 183, 25, 50, 14},
                                 {"Configuration", nullptr, 7, 7, 171, 65}, {"Name:", nullptr, 12, 24, 27, 10},
                                 {{}, n->nameField, 40, 22, 103, 15},
                                 {"Create enum entries", nullptr, 39, 44, 104, 10},
                                 {"Create descriptions entries", nullptr, 39, 56, 104, 10}});
            } else {
                // A window of a type not handled above ends up here and fails, so a new dialog
                // cannot go by without a table.
                QVERIFY(dynamic_cast<AboutBox*>(&window));
                // The icon and the notice are looked up by object name because the dialog is seen
                // here as a plain QWidget. The caption with a line break is one label of two
                // lines.
                checkRectangles(window, {235, 79},
                                {{{}, window.findChild<QLabel*>("aboutIcon"), 11, 17, 20, 20},
                                 {"Orvale Version 1.03\nA Brimwick Project", nullptr, 40, 10, 170, 28},
                                 {{}, window.findChild<QLabel*>("aboutNotice"), 37, 47, 119, 8},
                                 {"OK", nullptr, 178, 7, 50, 16}});
            }
        });
    }

    void everyTextShowsWholeWhateverTheFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::newRow("DejaVu Sans 8") << "DejaVu Sans" << 8;
        QTest::newRow("DejaVu Sans 9") << "DejaVu Sans" << 9;
        QTest::newRow("DejaVu Sans 10") << "DejaVu Sans" << 10;
        // The monospaced face gives narrow letters the same room as broad ones, so its lines run
        // longer than those of DejaVu Sans at the same size.
        QTest::newRow("DejaVu Sans Mono 9") << "DejaVu Sans Mono" << 9;
    }

    void everyTextShowsWholeWhateverTheFont()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        QFont font(family);
        font.setPointSize(points);
        // Set before openEveryWindow, so the windows are built with this font and take their base
        // units from it.
        QApplication::setFont(font);
        QStringList windows;
        openEveryWindow([&windows, &family](QWidget& window) {
            // QFontInfo names the face really in use, not the one asked for. If Qt had substituted
            // another, the measurements would pass or fail for the wrong font.
            QCOMPARE(QFontInfo(window.font()).family(), family);
            const int checked = checkTextsFit(window);
            // Refuses both -1, a cut text, and 0, a window in which nothing was checked. A failure
            // leaves only the callback, so that title is also missing from the list compared at
            // the end.
            QVERIFY2(checked > 0, qPrintable(window.windowTitle()));
            windows << window.windowTitle();
            // The picture keeps its place inside the frame, whatever the frame's size.
            if (auto* main = qobject_cast<MainWindow*>(&window)) {
                // The frame grows with the font, but the picture must keep its size in pixels and
                // its offset of one pixel from the frame's corner.
                const QRect frame = main->controls().previewFrame->geometry();
                QCOMPARE(main->preview().geometry().topLeft(), frame.topLeft() + QPoint(1, 1));
                QCOMPARE(main->preview().size(), QSize(kPreviewWidth, kPreviewHeight));
            }
        });
        // Confirms that all five windows passed through the checks, in the order they were opened.
        QCOMPARE(windows, QStringList({"Orvale", "Edit Trigger", "Edit Descriptions", "Create New Ancillary",
                                       "About Orvale"}));
    }

    void baseUnitsFixedOrRoundedCutTheTexts_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The rows are fractional numbers because base units are; here they are whole on purpose,
        // to stand for fixed and for rounded values.
        QTest::newRow("the templates' 6 x 13") << 6.0 << 13.0;
        QTest::newRow("rounded 7 x 14") << 7.0 << 14.0;
    }

    void baseUnitsFixedOrRoundedCutTheTexts()
    {
        // The check above sees a cut text: at DejaVu Sans 9 points the
        // labels need the font's own unrounded units.
        QFETCH(double, x);
        QFETCH(double, y);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(9);
        QApplication::setFont(font);
        // The text keeps its size while the rectangles shrink. With 7.4 pixels to four units a
        // label 60 units wide gets 111 pixels; forced to 7 it gets 105, and to 6 only 90.
        forceBaseUnits(BaseUnits{x, y});
        int cut = 0;
        openEveryWindow([&cut](QWidget& window) {
            // Run quietly, because cut texts are the expected outcome and warnings about them
            // would look like failures.
            if (checkTextsFit(window, true) < 0) ++cut;
        });
        // One window with a cut text is enough. If there were none, checkTextsFit could not tell
        // good units from bad ones, and the test of the fonts would prove nothing.
        QVERIFY(cut > 0);
    }

    void atFourteenPixelsTheBaseUnitsAreTheFontsOwn()
    {
        // DejaVu Sans at 9 points (12 pixels at 96 dpi): unrounded, as the
        // labels would not fit rounded down.
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels makes the result independent of the screen's resolution, which a size
        // in points would bring in.
        font.setPixelSize(12);
        const BaseUnits units = baseUnitsOf(font);
        // The tolerance of 0.01 is far smaller than the distance to 7, so a value rounded to a
        // whole number fails.
        QVERIFY2(std::abs(units.x - 7.40) < 0.01, qPrintable(QString::number(units.x)));
        QVERIFY2(std::abs(units.y - 14) < 0.1, qPrintable(QString::number(units.y)));
    }

    void theMainWindowFitsASmallScreenAtTheUsualFont()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        // At about 7.4 x 14 pixels per base unit the main window's 363 x 370 units come to roughly
        // 672 x 648 pixels, under the 704 that 768 - 64 leaves. The dialogs are held to the same
        // bound.
        font.setPointSize(9);
        QApplication::setFont(font);
        openEveryWindow([](QWidget& window) {
            // Room is left for a title bar and a panel.
            QVERIFY2(window.width() <= 1366 && window.height() <= 768 - 64,
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(window.windowTitle()).arg(window.width()).arg(window.height())));
        });
    }

    void aDropDownListOpensToTheHeightOfItsRectangle()
    {
        TempFolder folder;
        std::string file;
        // Sixty entries, a100 to a159, are far more than the open list has room for, which the
        // scroll bar check below depends on. Starting at 100 keeps all the names equally long.
        for (int i = 0; i < 60; ++i) file += "Ancillary a" + std::to_string(100 + i) + "\r\n    Image x.tga\r\n\r\n";
        folder.write("data/export_descr_ancillaries.txt", file);
        ScriptedServices services;
        MainWindow window(test::workingDirectoryOf(folder));
        window.setScriptedServices(&services);
        window.initialise();
        window.show();
        QComboBox* list = window.controls().ancillaryList;
        QCOMPARE(list->count(), 60);
        list->showPopup();
        // The view sits inside a separate popup window, and it is that window whose height and
        // position count. QTRY_VERIFY keeps handling events until it appears, as it may not be
        // visible at once.
        QWidget* popup = list->view()->window();
        QTRY_VERIFY(popup->isVisible());
        // The rectangle is 70 units high, the closed box 14 of them.
        const int rest = static_cast<int>(window.layout().baseUnits().y * 56 / 8);
        // Four pixels more are allowed for the popup's frame. The lower bound of half the height
        // catches a list that opens to only a few rows.
        QVERIFY2(popup->height() <= rest + 4 && popup->height() >= rest / 2,
                 qPrintable(QStringLiteral("%1 for %2").arg(popup->height()).arg(rest)));
        // It opens below the box and scrolls.
        QVERIFY(popup->geometry().top() >= list->mapToGlobal(QPoint(0, 0)).y());
        // A maximum above zero means that some entries lie outside the visible part, so the height
        // was limited and not stretched to hold all sixty.
        QVERIFY(list->view()->verticalScrollBar()->maximum() > 0);
        list->hidePopup();
    }

    void anEntryTooLongForItsListShowsItWholeAsItsTooltip()
    {
        TempFolder folder;
        const std::string longName = "a_remarkably_long_ancillary_name_that_no_list_shows_whole";
        // The long name is defined first and "b" second, which makes them rows 0 and 1 of the list
        // examined below.
        folder.write("data/export_descr_ancillaries.txt", "Ancillary " + longName + "\r\n    Image x.tga\r\n\r\n"
                                                          "Ancillary b\r\n    Image x.tga\r\n\r\n");
        ScriptedServices services;
        MainWindow window(test::workingDirectoryOf(folder));
        window.setScriptedServices(&services);
        window.initialise();
        window.show();
        QListView* list = window.controls().availableExcluded;
        // Sends the tooltip event straight to the list's viewport, at the middle of the row, so
        // neither a real mouse nor the usual delay is involved. The result is the text on show, or
        // an empty string when no tip is visible.
        const auto tipAt = [list](int row) {
            const QRect item = list->visualRect(list->model()->index(row, 0));
            QHelpEvent event(QEvent::ToolTip, item.center(), list->viewport()->mapToGlobal(item.center()));
            QCoreApplication::sendEvent(list->viewport(), &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // An entry that fits has no tip of its own.
        QCOMPARE(tipAt(1), QString());
        // The long entry comes second on purpose: a tip it had already opened might still be
        // visible when the short entry is asked for, and would be taken for that entry's own.
        QCOMPARE(tipAt(0), QString::fromStdString(longName));
        // The tip is a window shared by the whole application, so it is put away before the list
        // it belongs to is destroyed.
        QToolTip::hideText();
    }

private:
    // The application's font as it was before the first test; written in initTestCase and read by
    // cleanup.
    QFont defaultFont_;
};

// Creates the QApplication before the test object runs, which initTestCase needs in order to read
// and load fonts.
QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
