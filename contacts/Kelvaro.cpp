/*
 * Drives the contacts window by copying the current row of the shared adoQuery into plain inputs
 * and writing them back on request. One table, recordInputs, pairs columns with inputs and serves
 * loading, storing, clearing and tooltips alike. The inputs do not follow the query's cursor by
 * themselves, so a handler that wants them to follow calls ShowRecord after the move. Adding and
 * changing run CheckInput, put the query into insert or edit state, hand over to PostRecord and
 * then reopen the query. Filters and search swap the query's statement through RunStatement, and
 * that statement stays in force for later reopenings.
 */
#include "contacts/Kelvaro.h"

#include "contacts/DataMain.h"
#include "contacts/PostRecord.h"
#include "contacts/RecordBoxes.h"
#include "contacts/SelectByPinYin.h"
#include "contacts/SelectDBLCBUnit.h"
#include "contacts/SelectDateUnit.h"
#include "contacts/SelectUnit.h"
#include "platform/controls/Dialogs.h"

#include <memory>
#include <span>
#include <variant>

TPruvoKVRForm* PruvoKVRForm = nullptr;

// Ties each stored name to a member pointer, so a renamed member needs its string kept in step
// with the layout's name. The info is a function-local static: it is built on the first call and
// every later call returns the same object.
const TClassInfo& TPruvoKVRForm::StaticClassInfo() {
    using F = TPruvoKVRForm;
    static const TClassInfo info = ClassBuilder<F, TForm>("TPruvoKVRForm")
                                       .layout("Kelvaro.dfm")
                                       .field("Panel7", &F::Panel7)
                                       .field("Panel1", &F::Panel1)
                                       .field("Panel2", &F::Panel2)
                                       .field("Panel3", &F::Panel3)
                                       .field("DBGrid1", &F::DBGrid1)
                                       .field("Edit_ID", &F::Edit_ID)
                                       .field("Edit_name", &F::Edit_name)
                                       .field("Edit_Category", &F::Edit_Category)
                                       .field("SpeedButton1", &F::SpeedButton1)
                                       .field("Edit_Birth", &F::Edit_Birth)
                                       .field("SpeedButton2", &F::SpeedButton2)
                                       .field("Edit_ShuXiang", &F::Edit_ShuXiang)
                                       .field("Edit_Age", &F::Edit_Age)
                                       .field("Edit_Sex", &F::Edit_Sex)
                                       .field("Edit_XueXing", &F::Edit_XueXing)
                                       .field("Edit_Height", &F::Edit_Height)
                                       .field("Edit_Weight", &F::Edit_Weight)
                                       .field("Edit11", &F::Edit11)
                                       .field("Edit_School", &F::Edit_School)
                                       .field("Edit13", &F::Edit13)
                                       .field("Edit14", &F::Edit14)
                                       .field("Edit_Mobile", &F::Edit_Mobile)
                                       .field("Edit_QQ", &F::Edit_QQ)
                                       .field("Edit_Email", &F::Edit_Email)
                                       .field("Edit_Tel", &F::Edit_Tel)
                                       .field("Edit19", &F::Edit19)
                                       .field("Edit_Addres", &F::Edit_Addres)
                                       .field("Edit21", &F::Edit21)
                                       .field("Edit22", &F::Edit22)
                                       .field("Edit23", &F::Edit23)
                                       .field("Edit24", &F::Edit24)
                                       .field("Edit25", &F::Edit25)
                                       .field("Edit_Company", &F::Edit_Company)
                                       .field("Edit_ComAdd", &F::Edit_ComAdd)
                                       .field("Edit28", &F::Edit28)
                                       .field("Edit_Office", &F::Edit_Office)
                                       .field("Edit_Fax", &F::Edit_Fax)
                                       .field("Edit_Http", &F::Edit_Http)
                                       .field("Edit_SeeTime", &F::Edit_SeeTime)
                                       .field("SpeedButton3", &F::SpeedButton3)
                                       .field("Edit_SeeAdd", &F::Edit_SeeAdd)
                                       .field("Edit_SeeWhy", &F::Edit_SeeWhy)
                                       .field("Edit35", &F::Edit35)
                                       .field("Image1", &F::Image1)
                                       .field("btMore", &F::btMore)
                                       .field("btFirst", &F::btFirst)
                                       .field("btForward", &F::btForward)
                                       .field("btNext", &F::btNext)
                                       .field("btLast", &F::btLast)
                                       .field("btNew", &F::btNew)
                                       .field("btAdd", &F::btAdd)
                                       .field("btEdit", &F::btEdit)
                                       .field("btDelet", &F::btDelet)
                                       .field("btSelect", &F::btSelect)
                                       .field("cbName", &F::cbName)
                                       .field("cbCategory", &F::cbCategory)
                                       .field("cbMobile", &F::cbMobile)
                                       .field("cbAll", &F::cbAll)
                                       .field("Count", &F::Count)
                                       .field("Panel_More", &F::Panel_More)
                                       .field("Panel4", &F::Panel4)
                                       .field("Panel5", &F::Panel5)
                                       .field("Panel6", &F::Panel6)
                                       .field("Memo_List", &F::Memo_List)
                                       .field("Memo_Mask", &F::Memo_Mask)
                                       .field("Memo_History", &F::Memo_History)
                                       .field("Memo_1", &F::Memo_1)
                                       .field("btRe", &F::btRe)
                                       .field("PopMenuPY", &F::PopMenuPY)
                                       .field("nPinYin", &F::nPinYin)
                                       .method("FormCreate", &F::FormCreate)
                                       .method("FormClose", &F::FormClose)
                                       .method("DBGrid1CellClick", &F::DBGrid1CellClick)
                                       .method("btMoreClick", &F::btMoreClick)
                                       .method("btReClick", &F::btReClick)
                                       .method("btFirstClick", &F::btFirstClick)
                                       .method("btForwardClick", &F::btForwardClick)
                                       .method("btNextClick", &F::btNextClick)
                                       .method("btLastClick", &F::btLastClick)
                                       .method("btNewClick", &F::btNewClick)
                                       .method("btAddClick", &F::btAddClick)
                                       .method("btEditClick", &F::btEditClick)
                                       .method("btDeletClick", &F::btDeletClick)
                                       .method("SpeedButton1Click", &F::SpeedButton1Click)
                                       .method("SpeedButton2Click", &F::SpeedButton2Click)
                                       .method("SpeedButton3Click", &F::SpeedButton3Click)
                                       .method("cbNameClick", &F::cbNameClick)
                                       .method("cbCategoryClick", &F::cbCategoryClick)
                                       .method("cbMobileClick", &F::cbMobileClick)
                                       .method("cbAllClick", &F::cbAllClick)
                                       .method("btSelectClick", &F::btSelectClick)
                                       .method("nPinYinClick", &F::nPinYinClick)
                                       .build();
    return info;
}
// Registers the class during static initialisation. Going through StaticClassInfo() rather than a
// global info object means the info is complete here, whatever order the globals are initialised
// in.
static const bool registered = RegisterClass(TPruvoKVRForm::StaticClassInfo());

namespace {

// One input of the record panel and the contact column it shows. The rows
// are in the order in which the record routines copy them; the first one is
// the identifier, which is shown but never stored or cleared.
using EditInput = TEdit* TPruvoKVRForm::*;
using ComboInput = TComboBox* TPruvoKVRForm::*;
using MemoInput = TMemo* TPruvoKVRForm::*;

// Holds pointers to members, not controls, so one constant table serves every instance of the
// window. The variant is needed because the three kinds of input are separate pointer types.
struct RecordInput {
    const char* column;
    std::variant<EditInput, ComboInput, MemoInput> input;
    bool mirrorsHint;  // MirrorHints copies its text into its tooltip
};

using F = TPruvoKVRForm;
// A new row here is loaded, stored and cleared without any further code. Each column string must
// name a field of the query's result exactly, as it goes straight to FieldByName. The ID row has
// to stay first, because storedInputs drops row 0 by position and not by name.
const RecordInput recordInputs[] = {
    {"ID", &F::Edit_ID, false},
    {"姓名", &F::Edit_name, true},
    {"类别", &F::Edit_Category, false},
    {"出生日期", &F::Edit_Birth, false},
    {"属相", &F::Edit_ShuXiang, false},
    {"年龄", &F::Edit_Age, false},
    {"性别", &F::Edit_Sex, false},
    {"血型", &F::Edit_XueXing, false},
    {"身高", &F::Edit_Height, false},
    {"体重", &F::Edit_Weight, false},
    {"毕业时间", &F::Edit11, false},
    {"毕业院校", &F::Edit_School, true},
    {"专业", &F::Edit13, false},
    {"学历", &F::Edit14, false},
    {"移动电话", &F::Edit_Mobile, true},
    {"QQ", &F::Edit_QQ, true},
    {"E-Mail", &F::Edit_Email, true},
    {"固定电话", &F::Edit_Tel, true},
    {"籍贯", &F::Edit19, true},
    {"目前住址", &F::Edit_Addres, true},
    {"特长", &F::Edit21, true},
    {"性格", &F::Edit22, true},
    {"特征", &F::Edit23, true},
    {"爱好", &F::Edit24, true},
    {"行业", &F::Edit25, true},
    {"工作单位", &F::Edit_Company, true},
    {"工作地址", &F::Edit_ComAdd, true},
    {"职务", &F::Edit28, true},
    {"办公电话", &F::Edit_Office, true},
    {"传真", &F::Edit_Fax, true},
    {"网址", &F::Edit_Http, true},
    {"结识时间", &F::Edit_SeeTime, false},
    {"结识地点", &F::Edit_SeeAdd, true},
    {"结识原因", &F::Edit_SeeWhy, true},
    {"关系", &F::Edit35, true},
    {"简历", &F::Memo_List, false},
    {"交往关系史", &F::Memo_History, false},
    {"备注", &F::Memo_Mask, false},
    {"评语", &F::Memo_1, false},
};

// std::visit demands one return type for all alternatives, hence the explicit TControl* that
// edits, combo boxes and memos all convert to.
TControl* controlOf(TPruvoKVRForm* form, const RecordInput& row) {
    return std::visit([form](auto member) -> TControl* { return form->*member; }, row.input);
}

// Here no common base is needed: the lambda is instantiated once per control type and calls that
// type's own Text().
String textOf(TPruvoKVRForm* form, const RecordInput& row) {
    return std::visit([form](auto member) { return (form->*member)->Text(); }, row.input);
}

void setTextOf(TPruvoKVRForm* form, const RecordInput& row, const String& text) {
    std::visit([form, &text](auto member) { (form->*member)->SetText(text); }, row.input);
}

// The rows that the record is stored from and cleared: all but the identifier.
std::span<const RecordInput> storedInputs() { return std::span<const RecordInput>(recordInputs).subspan(1); }

// Unticking a box from a handler changes only its tick: no filter runs for it.
void untick(TCheckBox* box) {
    // Clicks are disabled before the tick changes and enabled again after it, so the user's next
    // real click on the box still reaches its handler.
    box->SetClicksDisabled(true);
    box->SetChecked(false);
    box->SetClicksDisabled(false);
}

// A column name as a quoted identifier ("E-Mail" holds a hyphen). The names
// come from fixed lists; a "]" would still be doubled, never end the name.
String quotedColumn(const String& column) {
    // The name is copied character by character between brackets: "E-Mail" becomes "[E-Mail]", and
    // "a]b" would become "[a]]b]".
    String quoted = "[";
    for (char c : column) quoted += c == ']' ? String("]]") : String(1, c);
    return quoted + "]";
}

}  // namespace

// ---- the window -----------------------------------------------------------------

void TPruvoKVRForm::FormCreate(TObject*) {
    // The query is not opened here, so it has to be open before the window is created. First comes
    // before ShowRecord because the panel takes whatever row is current, and another window may
    // have moved the shared query.
    ShowCount();
    adodm->adoQuery->First();
    ShowRecord();
    SetYearDigitsOnly();
}

// The callback is tested first because it is empty for a window that was not docked; calling an
// empty function would fail.
void TPruvoKVRForm::FormClose(TObject*, TCloseAction&) {
    if (OnDockedClose) OnDockedClose(this);
}

// The grid is bound to the query but the panel is not, so a click has to copy the chosen row over.
void TPruvoKVRForm::DBGrid1CellClick(TColumn*) { ShowRecord(); }

void TPruvoKVRForm::btMoreClick(TObject*) { Panel_More->SetVisible(true); }

void TPruvoKVRForm::btReClick(TObject*) { Panel_More->SetVisible(false); }

// Shows the size of the current result, not of the whole table: with a filter active it is the
// number of matches.
void TPruvoKVRForm::ShowCount() { Count->SetText(IntToStr(adodm->adoQuery->RecordCount())); }

void TPruvoKVRForm::SetYearDigitsOnly() {
    // The present style is read and ES_NUMBER added with OR, so the control's other style bits
    // survive. The style restricts typing only; text set by ShowRecord passes through unchanged.
    SetWindowLongA(Edit11->Handle(), GWL_STYLE, GetWindowLongA(Edit11->Handle(), GWL_STYLE) | ES_NUMBER);
}

void TPruvoKVRForm::ShowRecord() {
    // Overwrites every input, the identifier included, so text typed but not stored is gone after
    // this call.
    for (const RecordInput& row : recordInputs) setTextOf(this, row, adodm->adoQuery->FieldByName(row.column)->AsString());
    // Has to follow the loop, since the tooltips are taken from the texts that the loop has just
    // set.
    MirrorHints();
}

void TPruvoKVRForm::ShowStored() {
    // Used as the showStored callback of PostRecord, at a time when the query has been reopened
    // and its cursor placed. The count is renewed too, because the reopened result may have gained
    // or lost rows.
    ShowRecord();
    ShowCount();
}

void TPruvoKVRForm::MirrorHints() {
    // Reads the inputs, not the query, so a tooltip equals what its input shows. It helps with
    // values longer than the input is wide; rows marked false keep the tooltip they have.
    for (const RecordInput& row : recordInputs)
        if (row.mirrorsHint) controlOf(this, row)->SetHint(textOf(this, row));
}

void TPruvoKVRForm::StoreRecord() {
    // Fills only the query's pending row, which must already be in insert or edit state; nothing
    // reaches the database until PostRecord posts it. Leaving out ID keeps the key of a changed
    // contact as it was.
    for (const RecordInput& row : storedInputs()) adodm->adoQuery->FieldByName(row.column)->SetAsString(textOf(this, row));
}

void TPruvoKVRForm::ClearInputs() {
    for (const RecordInput& row : storedInputs()) setTextOf(this, row, String());
}

bool TPruvoKVRForm::CheckInput() {
    // The three required inputs are tested in turn and the first empty one ends the check, so the
    // user sees one message at a time. Only emptiness counts: a name made of a single blank
    // passes.
    if (Edit_name->Text().empty()) {
        checkMessage("请填写姓名");
        Edit_name->SetFocus();
        return false;
    }
    if (Edit_Category->Text().empty()) {
        // The category input is filled only by its picker: the focus stays.
        checkMessage("请选择联系人类别");
        return false;
    }
    if (Edit_Sex->Text().empty()) {
        checkMessage("请选择联系人性别");
        Edit_Sex->SetFocus();
        return false;
    }
    return true;
}

// ---- record operations ------------------------------------------------------------

void TPruvoKVRForm::btFirstClick(TObject*) {
    // The cursor moves first, as ShowRecord copies the row that is current when it runs; the other
    // three move buttons keep the same order.
    adodm->adoQuery->First();
    ShowRecord();
}

void TPruvoKVRForm::btForwardClick(TObject*) {
    adodm->adoQuery->Prior();
    ShowRecord();
}

void TPruvoKVRForm::btNextClick(TObject*) {
    adodm->adoQuery->Next();
    ShowRecord();
}

void TPruvoKVRForm::btLastClick(TObject*) {
    adodm->adoQuery->Last();
    ShowRecord();
}

void TPruvoKVRForm::btNewClick(TObject*) {
    // Touches only the inputs. No row is appended to the query until btAddClick, so a user who
    // gives up here leaves nothing pending in the dataset.
    ClearInputs();
    btAdd->SetEnabled(true);
}

void TPruvoKVRForm::btAddClick(TObject*) {
    // Checked before Append, so that refused input does not leave an unfinished row in the query.
    if (!CheckInput()) return;
    TADOQuery* query = adodm->adoQuery;
    // Append needs an open dataset.
    query->SetActive(true);
    query->Append();
    // PostRecord reports failure by throwing, so the lines below run only for a stored contact.
    // After a failure btAdd is still enabled and the inputs are still filled, ready for another
    // try.
    PostRecord(query, [this] { StoreRecord(); }, [this] { ShowStored(); });
    // From here on the panel names the contact whose values it shows, so a
    // following change writes to this contact.
    Edit_ID->SetText(query->FieldByName("ID")->AsString());
    // Closing and opening runs the current statement again, filter included. The identifier had to
    // be read before this, while the cursor was still on the posted row.
    query->SetActive(false);
    query->SetActive(true);
    ShowCount();
    // The inputs still hold the contact just stored, and a second click would add it again.
    // btNewClick enables the button for the next one.
    btAdd->SetEnabled(false);
    // Moves the grid's mark only. The panel is not loaded again and goes on showing the added
    // contact, named by Edit_ID.
    query->Last();
}

void TPruvoKVRForm::btEditClick(TObject*) {
    // The input is checked before the question, so the user is not asked to confirm a change that
    // would then be refused.
    if (!CheckInput()) return;
    if (!confirmed("确实要修改记录吗?")) return;
    TADOQuery* query = adodm->adoQuery;
    query->SetActive(true);
    // The change goes to the contact the panel shows, never to whatever row
    // the grid marks. A panel that shows no contact (it was filled from an
    // empty result) stores its values as a new contact.
    const String shownId = Edit_ID->Text();
    // Three cases follow. With "17" in Edit_ID the cursor goes to contact 17 and that row is
    // edited, even if the grid marks contact 20. With no identifier and an empty result, Edit
    // begins the first row. With no identifier but rows present, Append is used, because Edit
    // would overwrite the current contact.
    if (!shownId.empty()) {
        // Locate searches only the rows of the current statement. A contact that the active filter
        // leaves out is not found, and the method returns before the query enters edit state.
        if (!query->Locate("ID", shownId)) {
            checkMessage("该联系人已不在当前列表中!");
            return;
        }
        query->Edit();
    } else if (query->IsEmpty()) {
        query->Edit();  // starts a new row on an empty result
    } else {
        query->Append();
    }
    // A failed write leaves through an exception here, so the query is neither reopened nor moved
    // by the lines below.
    PostRecord(query, [this] { StoreRecord(); }, [this] { ShowStored(); });
    // Read while the cursor is still on the posted row. For a contact stored as new, this is where
    // the panel first learns its identifier.
    const String changedId = query->FieldByName("ID")->AsString();
    Edit_ID->SetText(changedId);
    query->SetActive(false);
    query->SetActive(true);
    // The filter has run again, and the change itself may have taken the contact out of it: with a
    // filter on one category, a contact moved to another category is no longer listed. The grid
    // then marks the first row, while the panel keeps the changed contact.
    if (!query->Locate("ID", changedId)) query->First();
    ShowCount();
}

void TPruvoKVRForm::btDeletClick(TObject*) {
    // Asked before the query is touched, so any answer but Yes leaves both the data and the cursor
    // alone.
    if (!confirmed("确实要删除记录吗?")) return;
    TADOQuery* query = adodm->adoQuery;
    query->SetActive(true);
    // Delete leaves the row that took the deleted row's place current.
    query->Delete();
    // Only the count is renewed; the panel's inputs keep the text they had.
    ShowCount();
}

// ---- pickers ----------------------------------------------------------------------

void TPruvoKVRForm::SpeedButton1Click(TObject*) {
    // CreateForm stores the new dialog in the global variable. The unique_ptr takes ownership at
    // once, so the dialog is destroyed when the handler ends, by exception as well as by return.
    Application->CreateForm(SelectDBLCBForm);
    std::unique_ptr<TSelectDBLCBForm> dialog(SelectDBLCBForm);
    dialog->SetCaption("请选择联系人类别");
    dialog->LabelCaption->SetCaption("请选择联系人类别");
    TDBLookupComboBox* lookup = dialog->DBLookupComboBox1;
    // The list has to be attached to the categories before the dialog is shown, as ShowModal does
    // not return until the user has chosen.
    lookup->SetListSource(adodm->dsCategory);
    lookup->SetKeyField("SmallCate");
    // With no categories the user gets a message first, and the dialog still opens after it.
    if (adodm->Category->RecordCount() > 0) lookup->SetListFieldIndex(0);
    else ShowMessage("没有联系人类别");
    // Only OK changes the input; after Cancel the earlier category stays. The text is read while
    // the dialog, which owns the lookup box, still exists.
    if (dialog->ShowModal() == mrOk) Edit_Category->SetText(lookup->Text());
}

// Both date buttons share one routine and differ only in the input they hand to it.
void TPruvoKVRForm::SpeedButton2Click(TObject*) { SelectDateInto(Edit_Birth); }

void TPruvoKVRForm::SpeedButton3Click(TObject*) { SelectDateInto(Edit_SeeTime); }

// ---- quick filters and search ----------------------------------------------------------

void TPruvoKVRForm::RunStatement(const String& SQL, const String* Pattern) {
    // The order matters: the query is closed before its statement changes, and the text is set
    // before ParamByName, because the parameter "value" exists only once a statement containing
    // :value is in place. A null Pattern means a statement without parameter. The panel is not
    // reloaded, so the text used as a filter value stays in its input.
    TADOQuery* query = adodm->adoQuery;
    query->SetActive(false);
    query->SQL()->SetText(SQL);
    if (Pattern) query->Parameters()->ParamByName("value")->SetValue(*Pattern);
    query->SetActive(true);
    ShowCount();
}

// The null pattern matches a statement that has no :value to bind.
void TPruvoKVRForm::ListAllContacts() { RunStatement("SELECT * from AllPerson", nullptr); }

void TPruvoKVRForm::ListContaining(const String& Column, const String& Value) {
    // The value is bound, never part of the statement: "%", "_" and quotes
    // in it act only as LIKE sees them.
    const String pattern = "%" + Value + "%";
    // Only the column name is joined into the text, quoted, since a parameter can stand for a
    // value but not for a name. Column "姓名" with value "王" gives WHERE [姓名] LIKE :value, bound to
    // "%王%". An empty value gives "%%", which matches any text but not a null column. The pattern
    // lives until the call returns, so passing its address is valid.
    RunStatement("SELECT * from AllPerson WHERE " + quotedColumn(Column) + " LIKE :value", &pattern);
}

void TPruvoKVRForm::cbNameClick(TObject*) {
    // The four boxes act as one choice, so each handler clears the other three before it runs its
    // own filter. It does not read its own tick: a click that clears the box runs the filter too.
    untick(cbAll);
    untick(cbCategory);
    untick(cbMobile);
    // The panel's name input doubles as the search text, and blanks at its ends are cut: " 王 "
    // searches for "%王%".
    ListContaining("姓名", Trim(Edit_name->Text()));
}

void TPruvoKVRForm::cbCategoryClick(TObject*) {
    untick(cbName);
    untick(cbAll);
    untick(cbMobile);
    ListContaining("类别", Trim(Edit_Category->Text()));
}

void TPruvoKVRForm::cbMobileClick(TObject*) {
    untick(cbName);
    untick(cbCategory);
    untick(cbAll);
    ListContaining("移动电话", Trim(Edit_Mobile->Text()));
}

void TPruvoKVRForm::cbAllClick(TObject*) {
    untick(cbName);
    untick(cbCategory);
    untick(cbMobile);
    // Needs no input text, so this is also the way back from a filter or a search to the full
    // list.
    ListAllContacts();
}

void TPruvoKVRForm::btSelectClick(TObject*) {
    Application->CreateForm(SelectForm);
    {
        // The inner block ends the dialog's life before the boxes change and before the message
        // below can appear.
        std::unique_ptr<TSelectForm> dialog(SelectForm);
        // SearchSQL carries the column and value out of the dialog. An empty search is skipped,
        // which leaves the present statement and its result in place.
        if (dialog->ShowModal() == mrOk && !SearchSQL.Empty()) ListContaining(SearchSQL.Column, SearchSQL.Value);
    }
    // A search matches none of the quick filters, so no box may stay ticked. This part is outside
    // the condition and runs after Cancel as well.
    untick(cbAll);
    untick(cbName);
    untick(cbCategory);
    untick(cbMobile);
    // Tests the result now in the query, whichever statement produced it.
    if (adodm->adoQuery->RecordCount() == 0) ShowMessage("Sorry,您所查询的内容不存在!\r\r请重新选择查询条件!");
}

// ---- the name input's menu --------------------------------------------------------------

void TPruvoKVRForm::nPinYinClick(TObject*) {
    Application->CreateForm(SelectPY);
    std::unique_ptr<TSelectPY> dialog(SelectPY);
    // TSelectPY's list clicks put the choice into PickedName, and it reaches the input only on OK.
    // The contact itself is not changed until btAddClick or btEditClick stores the panel.
    if (dialog->ShowModal() == mrOk) Edit_name->SetText(PickedName);
}
