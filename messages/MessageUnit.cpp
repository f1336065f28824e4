/*
 * Shows and edits the messages table through one list that pairs inputs with column names.
 * ShowMessageRecord and StoreMessage walk that list in opposite directions, always against the
 * table's current row, so each moving handler first moves the table and then reloads the inputs. A
 * new message is typed into cleared inputs and becomes a row only when it is added; the New and
 * Add buttons swap their enabled state around that. The data module must exist before the board is
 * created.
 */
#include "messages/MessageUnit.h"

#include "contacts/DataMain.h"
#include "contacts/PostRecord.h"
#include "platform/controls/Dialogs.h"

#include <variant>

TMessageForm* MessageForm = nullptr;

const TClassInfo& TMessageForm::StaticClassInfo() {
    using F = TMessageForm;
    // These names tie the layout to the class: components are stored into the fields listed here,
    // and an event can be bound only to a listed method of the fitting type.
    static const TClassInfo info = ClassBuilder<F, TForm>("TMessageForm")
                                       .layout("MessageUnit.dfm")
                                       .field("Panel1", &F::Panel1)
                                       .field("Panel3", &F::Panel3)
                                       .field("Memo1", &F::Memo1)
                                       .field("Panel4", &F::Panel4)
                                       .field("Label1", &F::Label1)
                                       .field("Label7", &F::Label7)
                                       .field("Label2", &F::Label2)
                                       .field("Label3", &F::Label3)
                                       .field("Label4", &F::Label4)
                                       .field("Label6", &F::Label6)
                                       .field("Edit1", &F::Edit1)
                                       .field("Edit5", &F::Edit5)
                                       .field("Edit2", &F::Edit2)
                                       .field("Edit3", &F::Edit3)
                                       .field("Edit4", &F::Edit4)
                                       .field("MessageCount", &F::MessageCount)
                                       .field("Panel2", &F::Panel2)
                                       .field("DBGrid1", &F::DBGrid1)
                                       .field("ToolBar1", &F::ToolBar1)
                                       .field("btFirst", &F::btFirst)
                                       .field("btPrior", &F::btPrior)
                                       .field("btNext", &F::btNext)
                                       .field("btLast", &F::btLast)
                                       .field("btNew", &F::btNew)
                                       .field("btAdd", &F::btAdd)
                                       .field("btDelete", &F::btDelete)
                                       .method("FormCreate", &F::FormCreate)
                                       .method("FormClose", &F::FormClose)
                                       .method("DBGrid1CellClick", &F::DBGrid1CellClick)
                                       .method("btFirstClick", &F::btFirstClick)
                                       .method("btPriorClick", &F::btPriorClick)
                                       .method("btNextClick", &F::btNextClick)
                                       .method("btLastClick", &F::btLastClick)
                                       .method("btNewClick", &F::btNewClick)
                                       .method("btAddClick", &F::btAddClick)
                                       .method("btDeleteClick", &F::btDeleteClick)
                                       .build();
    return info;
}
static const bool registered = RegisterClass(TMessageForm::StaticClassInfo());

namespace {

// One input and the message column it shows, in the order in which both
// record routines copy them.
using EditInput = TEdit* TMessageForm::*;
using MemoInput = TMemo* TMessageForm::*;

// Edits and the memo have different pointer-to-member types, so a variant holds either one and
// lets a single table cover both kinds of input.
struct MessageInput {
    const char* column;
    std::variant<EditInput, MemoInput> input;
};

using F = TMessageForm;
// Loading and storing both run from this table, so a further column needs one row here and no
// change to either routine. The names must match the table's columns exactly as FieldByName
// expects them.
const MessageInput messageInputs[] = {
    {"节日", &F::Edit1}, {"对象", &F::Edit2}, {"作者、来源", &F::Edit3},
    {"地址", &F::Edit4}, {"日期", &F::Edit5}, {"内容", &F::Memo1},
};

// The generic lambda is compiled once for each kind of input, and the visit picks the one that
// fits the row.
String textOf(TMessageForm* form, const MessageInput& row) {
    return std::visit([form](auto member) { return (form->*member)->Text(); }, row.input);
}

void setTextOf(TMessageForm* form, const MessageInput& row, const String& text) {
    std::visit([form, &text](auto member) { (form->*member)->SetText(text); }, row.input);
}

}  // namespace

// ---- the window -----------------------------------------------------------------

void TMessageForm::FormCreate(TObject*) {
    // The table is shared and may stand on any row, so the board puts it on the first one before
    // filling the inputs.
    adodm->DoMessage->First();
    ShowMessageRecord();
}

void TMessageForm::FormClose(TObject*, TCloseAction&) {
    // The callback is empty for a board that was not docked, and calling an empty one would throw.
    if (OnDockedClose) OnDockedClose(this);
}

void TMessageForm::DBGrid1CellClick(TColumn*) { ShowMessageRecord(); }

void TMessageForm::ShowCount() { MessageCount->SetText(IntToStr(adodm->DoMessage->RecordCount())); }

// Overwrites all six inputs, including text typed but not yet added.
void TMessageForm::ShowMessageRecord() {
    for (const MessageInput& row : messageInputs)
        setTextOf(this, row, adodm->DoMessage->FieldByName(row.column)->AsString());
    ShowCount();
}

// Needs a row that is open for writing: btAddClick appends one before this runs as a callback of
// PostRecord. The texts are stored as typed, without trimming.
void TMessageForm::StoreMessage() {
    for (const MessageInput& row : messageInputs)
        adodm->DoMessage->FieldByName(row.column)->SetAsString(textOf(this, row));
    ShowCount();
}

// ---- record operations ------------------------------------------------------------

void TMessageForm::btFirstClick(TObject*) {
    adodm->DoMessage->First();
    ShowMessageRecord();
}

void TMessageForm::btPriorClick(TObject*) {
    adodm->DoMessage->Prior();
    ShowMessageRecord();
}

void TMessageForm::btNextClick(TObject*) {
    adodm->DoMessage->Next();
    ShowMessageRecord();
}

void TMessageForm::btLastClick(TObject*) {
    adodm->DoMessage->Last();
    ShowMessageRecord();
}

// Only the inputs and the two buttons change here. The table gets its new row in btAddClick, so
// nothing is left pending if the user never adds the message.
void TMessageForm::btNewClick(TObject*) {
    // The date keeps the text of the message shown last.
    Edit1->Clear();
    Edit2->Clear();
    Edit3->Clear();
    Edit4->Clear();
    Memo1->Clear();
    btAdd->SetEnabled(true);
    btNew->SetEnabled(false);
}

void TMessageForm::btAddClick(TObject*) {
    TADOTable* table = adodm->DoMessage;
    // Appending needs an open table.
    table->SetActive(true);
    table->Append();
    // A refused write leaves nothing pending: the inputs keep the typed
    // message and "增加" stays enabled for another try.
    PostRecord(table, [this] { StoreMessage(); }, [this] { ShowMessageRecord(); });
    // Reads the table again. This loses the current row, which is why the table is moved to its
    // end below.
    table->SetActive(false);
    table->SetActive(true);
    // Back to the state before New was clicked: another message can be started, and the same one
    // is not added twice by a second click.
    btNew->SetEnabled(true);
    btAdd->SetEnabled(false);
    table->Last();
    // The count now includes the message just added.
    ShowCount();
}

void TMessageForm::btDeleteClick(TObject*) {
    // Any answer but Yes, closing the question included, leaves before the table is touched.
    if (MessageDlg("确实要删除记录吗?", mtConfirmation, mbYes | mbNo, 0) != mrYes) return;
    TADOTable* table = adodm->DoMessage;
    table->SetActive(true);
    // The row that took the deleted row's place becomes current and is shown;
    // it stays current, so the grid marks the message the inputs show.
    table->Delete();
    // Unlike adding, deleting does not reopen the table, since that would lose the row now
    // current. Reloading the inputs also refreshes the count.
    ShowMessageRecord();
}
