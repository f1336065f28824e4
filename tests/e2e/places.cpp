// Where an end-to-end test points and clicks, as the program lays out its
// windows on this machine (fonts and all): the program's own forms run on the
// offscreen window system over the Kelvaro.mdb beside this helper and go
// through the steps of the test named by the first argument (contacts,
// filters, messages, category, pinyin, shortcuts, about or window_manager). Each place is printed as a line
// "NAME x y" (a point) or "NAME x y w h" (a rectangle), in the coordinates
// of the window its comment names (the main window unless told otherwise;
// a window's top-left corner is 0 0). Places that the database does not give
// are left out. The database is left as it was: questions are answered No,
// dialogs are closed.
#include "app/MainUnit.h"
#include "contacts/DataMain.h"
#include "contacts/Kelvaro.h"
#include "contacts/SelectByPinYin.h"
#include "contacts/SelectDBLCBUnit.h"
#include "contacts/SelectUnit.h"
#include "contacts/SetCategory.h"
#include "messages/MessageUnit.h"
#include "shortcuts/CreateSpeedCut.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

TPoint centerOf(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
TPoint centerOf(TControl* c) { return TPoint{c->Width() / 2, c->Height() / 2}; }
// Inside an input, right of its text.
TPoint rightPartOf(TControl* c) { return TPoint{c->Width() - 10, c->Height() / 2}; }
bool shown(const TRect& r) { return r.Right > r.Left && r.Bottom > r.Top; }

// Where a point of the control's client area is in the window's.
TPoint inWindow(TControl* window, TControl* control, TPoint at) {
    TPoint screen = control->ClientToScreen(at);
    TPoint origin = window->ClientToScreen(TPoint{0, 0});
    return TPoint{screen.x - origin.x, screen.y - origin.y};
}

void point(const char* name, TControl* control, TPoint at, TControl* window = MainForm) {
    TPoint p = inWindow(window, control, at);
    std::printf("%s %d %d\n", name, p.x, p.y);
}

void center(const char* name, TControl* control, TControl* window = MainForm) {
    point(name, control, centerOf(control), window);
}

void rect(const char* name, TControl* control, const TRect& r, TControl* window = MainForm) {
    TPoint p = inWindow(window, control, TPoint{r.Left, r.Top});
    std::printf("%s %d %d %d %d\n", name, p.x, p.y, r.Right - r.Left, r.Bottom - r.Top);
}

void click(TControl* control, TPoint at) { ClickMouse(control, at.x, at.y); }
void click(TControl* control) { click(control, centerOf(control)); }

// Runs open, which shows a modal window, and hands that window to look at
// before it is closed.
void inModal(const std::function<void()>& open, const std::function<void(ModalWindow&)>& look) {
    ModalAnswer answer([&look](ModalWindow& w) {
        look(w);
        if (w.IsOpen()) w.Close();
    });
    open();
}

// The close button at the right end of the grabber bar above a docked window.
TPoint grabberClose(TControl* docked) { return TPoint{docked->Left() + docked->Width() - 6, docked->Top() - 6}; }

// Docks a window through its menu-bar caption, as a click of the user's does.
template <class T>
T* dock(int caption, T*& window) {
    TToolButton* button = MainForm->MenuBar->Buttons(caption);
    click(button);
    ProcessEventsFor(20);
    if (!window || !window->Visible()) {
        std::fprintf(stderr, "the menu's %s caption docked no window\n", button->Caption().c_str());
        return nullptr;
    }
    point("GRABBER_CLOSE", MainForm->PanelBkGnd, grabberClose(window));
    return window;
}

// A grid's place below its last row shown, in the middle of column col.
void belowTheRows(const char* name, TDBGrid* grid, int col) {
    TRect title = grid->CellRect(col, 0);
    TRect last = grid->CellRect(col, std::max(grid->VisibleRowCount(), 1));
    int below = shown(last) ? last.Bottom : title.Bottom;
    point(name, grid, TPoint{centerOf(title).x, (below + grid->ClientRect().Bottom) / 2});
}

// "修改" asks first: BOX_YES is its "&Yes", in the box.
void editQuestion(TPruvoKVRForm* w) {
    TRect first = w->DBGrid1->CellRect(2, 1);
    if (!shown(first)) return;
    click(w->DBGrid1, centerOf(first));  // a contact shown, so that the inputs are complete
    inModal([w] { click(w->btEdit); },
            [](ModalWindow& question) {
                TPoint yes = centerOf(question.ButtonBounds("&Yes"));
                std::printf("BOX_YES %d %d\n", yes.x, yes.y);
                question.Press("&No");
            });
}

void contacts(TPruvoKVRForm* w) {
    center("EDIT_BUTTON", w->btEdit);
    // The 姓名 cell of the second data row (column 0 is the indicator, 1 the ID).
    TRect row2 = w->DBGrid1->CellRect(2, 2);
    if (shown(row2)) point("GRID_ROW2", w->DBGrid1, centerOf(row2));
    belowTheRows("GRID_BLANK", w->DBGrid1, 2);
    editQuestion(w);
}

void filters(TPruvoKVRForm* w) {
    center("SELECT_BUTTON", w->btSelect);
    // The tick square of the 姓名 box as the toolkit's style draws it: its middle, its rectangle.
    QWidget* box = WidgetOf(w->cbName);
    QStyleOptionButton option;
    option.initFrom(box);
    QRect tick = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    TRect square = Rect(tick.left(), tick.top(), tick.right() + 1, tick.bottom() + 1);
    point("NAME_BOX", w->cbName, centerOf(square));
    rect("NAME_TICK", w->cbName, square);
    // Inside the count box, within its frame.
    rect("COUNT_BOX", w->Count, Rect(2, 2, w->Count->Width() - 2, w->Count->Height() - 2));
    // Inside the 姓名 column; from below the title row to the end of the fifth data row.
    TDBGrid* grid = w->DBGrid1;
    TRect title = grid->CellRect(2, 0);
    std::printf("GRID_NAMES_X %d %d\n", inWindow(MainForm, grid, TPoint{title.Left + 2, 0}).x,
                inWindow(MainForm, grid, TPoint{title.Right - 2, 0}).x);
    std::printf("GRID_ROWS_TOP %d\n", inWindow(MainForm, grid, TPoint{0, title.Bottom}).y);
    TRect fifth = grid->CellRect(2, 5);
    if (shown(fifth)) std::printf("GRID_ROWS_BOTTOM %d\n", inWindow(MainForm, grid, TPoint{0, fifth.Bottom}).y);
    // The search dialog: its QQ option and OK, in the dialog.
    inModal([w] { click(w->btSelect); },
            [](ModalWindow& dialog) {
                if (auto* search = dynamic_cast<TSelectForm*>(dialog.Form())) {
                    center("OPTION_QQ", search->rbQQ, search);
                    center("OK_BUTTON", search->btOk, search);
                }
            });
}

void category(TPruvoKVRForm* w) {
    center("EDIT_BUTTON", w->btEdit);
    center("PICK_CATEGORY", w->SpeedButton1);
    // The category picker's "确定", in the picker.
    inModal([w] { click(w->SpeedButton1); },
            [](ModalWindow& dialog) {
                if (auto* picker = dynamic_cast<TSelectDBLCBForm*>(dialog.Form()))
                    center("PICKER_OK", picker->BitBtn1, picker);
            });
    editQuestion(w);
}

// The category editor, in the editor: its name input, "新增", "增加", the
// skinned close button and the 类别 cell of its grid's third data row.
void categoryEditor() {
    inModal([] { MainForm->CateGory1->Click(); },
            [](ModalWindow& dialog) {
                auto* editor = dynamic_cast<TSetCategoryForm*>(dialog.Form());
                if (!editor) return;
                center("NAME_EDIT", editor->Category, editor);
                center("NEW_BUTTON", editor->btNew, editor);
                center("ADD_BUTTON", editor->btAdd, editor);
                center("CLOSE_BUTTON", editor->ImageClose, editor);
                TDBGrid* grid = editor->DBGrid1;
                for (int i = 0; i < grid->Columns().Count(); ++i) {
                    if (grid->Columns()[i]->FieldName() != "SmallCate") continue;
                    TRect first = grid->CellRect(i + 1, 1);
                    if (!shown(first)) break;
                    int h = grid->DefaultRowHeight();
                    rect("CATEGORY_ROW3", grid, Rect(first.Left, first.Top + 2 * h, first.Right, first.Top + 3 * h),
                         editor);
                }
            });
}

// The pinyin picker from the name input's menu, in the picker: its pattern
// input, the first rows of its matches (listing every name) and "确定(&O)".
void pinyin(TPruvoKVRForm* w) {
    center("EDIT_BUTTON", w->btEdit);
    inModal([w] { w->nPinYin->Click(); },
            [](ModalWindow& dialog) {
                auto* picker = dynamic_cast<TSelectPY*>(dialog.Form());
                if (!picker) return;
                center("PATTERN", picker->Edit1, picker);
                center("OK_BUTTON", picker->BitBtn1, picker);
                picker->Edit1->SetText("?");  // any first character: every name matches
                ProcessEventsFor(20);
                TListBox* matches = picker->ListBox2;
                TRect row0 = matches->ItemRect(0), row1 = matches->ItemRect(1);
                if (!shown(row0) || !shown(row1)) return;
                point("MATCH_ROW1", matches, centerOf(row0), picker);
                point("MATCH_ROW2", matches, centerOf(row1), picker);
                // The first row, within the list's frame; the next ones follow at its height.
                rect("MATCH_ROW_AREA", matches, Rect(row0.Left + 2, row0.Top, row0.Right - 2, row0.Bottom), picker);
            });
    editQuestion(w);
}

void messages(TPruvoKVRForm* contactsWindow) {
    // The board shows its tool bar where the contacts window has its name input.
    click(MainForm->PanelBkGnd, grabberClose(contactsWindow));
    ProcessEventsFor(20);
    TMessageForm* b = dock(2, MessageForm);
    if (!b) return;
    center("NEW_BUTTON", b->btNew);
    center("ADD_BUTTON", b->btAdd);
    point("EDIT1", b->Edit1, rightPartOf(b->Edit1));
    point("EDIT2", b->Edit2, rightPartOf(b->Edit2));
    point("EDIT3", b->Edit3, rightPartOf(b->Edit3));
    point("EDIT4", b->Edit4, rightPartOf(b->Edit4));
    center("MEMO", b->Memo1);
    belowTheRows("GRID_BLANK", b->DBGrid1, 1);
}

// The shortcut creator from the settings menu, in the dialog: its three
// shortcut buttons and OK (looked at only: nothing is written).
void shortcutCreator() {
    inModal([] { MainForm->SpeedBar1->Click(); },
            [](ModalWindow& dialog) {
                auto* creator = dynamic_cast<TCreateSpeedForm*>(dialog.Form());
                if (!creator) return;
                center("BT_DESKTOP", creator->btDesktop, creator);
                center("BT_PROGRAM", creator->btProgram, creator);
                center("BT_START", creator->btStart, creator);
                center("BT_OK", creator->btOk, creator);
            });
}

int run(const String& test) {
    Application->Initialize();
    Application->CreateForm(adodm);
    Application->CreateForm(MainForm);
    MainForm->Show();
    ProcessEventsFor(20);
    // The menu bar's captions.
    const char* captions[] = {"MENU_FILE", "MENU_KELVARO", "MENU_MESSAGE", "MENU_SET", "MENU_HELP"};
    for (int i = 0; i < MainForm->MenuBar->ButtonCount() && i < 5; ++i) center(captions[i], MainForm->MenuBar->Buttons(i));
    if (test == "about") return 0;
    if (test == "shortcuts") {
        shortcutCreator();
        return 0;
    }
    if (test == "category") categoryEditor();
    TPruvoKVRForm* w = dock(1, PruvoKVRForm);
    if (!w) return 1;
    point("NAME_INPUT", w->Edit_name, rightPartOf(w->Edit_name));
    if (test == "contacts" || test == "window_manager") contacts(w);
    else if (test == "filters") filters(w);
    else if (test == "category") category(w);
    else if (test == "pinyin") pinyin(w);
    else if (test == "messages") messages(w);
    else {
        std::fprintf(stderr, "no such test: %s\n", test.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    String test = argc > 1 ? argv[1] : "";
    InitApplication(argc, argv);
    InstallModalWatch();
    int result = run(test);
    RemoveModalWatch();
    DoneApplication();
    return result;
}
