/*
 * Edits the categories through the data module's query, whose current row is shared with the grid.
 * Moving handlers change that row and then copy it into the edits, while the changing handlers
 * write the edits back through PostRecord and reopen the query. Because the current row and the
 * edits can part, FShownID records which category the edits belong to, and a change is aimed by
 * that ID. The data module must exist before the form is created, as FormCreate already reads the
 * query.
 */
#include "contacts/SetCategory.h"

#include "contacts/DataMain.h"
#include "contacts/PostRecord.h"
#include "contacts/RecordBoxes.h"

TSetCategoryForm* SetCategoryForm = nullptr;

const TClassInfo& TSetCategoryForm::StaticClassInfo() {
    using F = TSetCategoryForm;
    static const TClassInfo info = ClassBuilder<F, TNorvexForm>("TSetCategoryForm")
                                       .layout("SetCategory.dfm")
                                       .field("Panel2", &F::Panel2)
                                       .field("DBGrid1", &F::DBGrid1)
                                       .field("Panel1", &F::Panel1)
                                       .field("Label1", &F::Label1)
                                       .field("Category", &F::Category)
                                       .field("Label2", &F::Label2)
                                       .field("Mask", &F::Mask)
                                       .field("btFirst", &F::btFirst)
                                       .field("btForward", &F::btForward)
                                       .field("btNext", &F::btNext)
                                       .field("btLast", &F::btLast)
                                       .field("btNew", &F::btNew)
                                       .field("btAdd", &F::btAdd)
                                       .field("btEdit", &F::btEdit)
                                       .field("btDelet", &F::btDelet)
                                       .method("FormCreate", &F::FormCreate)
                                       .method("btFirstClick", &F::btFirstClick)
                                       .method("btForwardClick", &F::btForwardClick)
                                       .method("btNextClick", &F::btNextClick)
                                       .method("btLastClick", &F::btLastClick)
                                       .method("btNewClick", &F::btNewClick)
                                       .method("btAddClick", &F::btAddClick)
                                       .method("btEditClick", &F::btEditClick)
                                       .method("btDeletClick", &F::btDeletClick)
                                       .method("DBGrid1CellClick", &F::DBGrid1CellClick)
                                       .build();
    return info;
}
static const bool registered = RegisterClass(TSetCategoryForm::StaticClassInfo());

void TSetCategoryForm::FormCreate(TObject* Sender) {
    TNorvexForm::FormCreate(Sender);
    ShowCategory();
}

// Copies the current row into the edits and remembers its ID. The three belong together: loading
// the edits without updating FShownID would send the next change to another category.
void TSetCategoryForm::ShowCategory() {
    TADOQuery* query = adodm->Category;
    Category->SetText(query->FieldByName("SmallCate")->AsString());
    Mask->SetText(query->FieldByName("Mask")->AsString());
    FShownID = query->FieldByName("ID")->AsString();
}

// Writes only the two edits, with surrounding blanks removed; the ID is left alone. It runs as a
// callback of PostRecord, after the caller has put the query into an edit or append state.
void TSetCategoryForm::StoreCategory() {
    TADOQuery* query = adodm->Category;
    query->FieldByName("SmallCate")->SetAsString(Trim(Category->Text()));
    query->FieldByName("Mask")->SetAsString(Trim(Mask->Text()));
}

void TSetCategoryForm::ReturnTo(const String& id) {
    // Reopening loses the position, so the row is searched by ID. If it is gone the first row
    // becomes current, but the edits are not reloaded; FShownID therefore keeps the given ID, and
    // a later change reports the missing category instead of altering the first row.
    if (!adodm->Category->Locate("ID", id)) adodm->Category->First();
    FShownID = id;
}

void TSetCategoryForm::DBGrid1CellClick(TColumn*) { ShowCategory(); }

// ---- moving ---------------------------------------------------------------------------

void TSetCategoryForm::btFirstClick(TObject*) {
    adodm->Category->First();
    ShowCategory();
}

void TSetCategoryForm::btForwardClick(TObject*) {
    adodm->Category->Prior();
    ShowCategory();
}

void TSetCategoryForm::btNextClick(TObject*) {
    adodm->Category->Next();
    ShowCategory();
}

void TSetCategoryForm::btLastClick(TObject*) {
    adodm->Category->Last();
    ShowCategory();
}

// ---- changes --------------------------------------------------------------------------

void TSetCategoryForm::btNewClick(TObject*) {
    // No row is appended yet; that happens in btAddClick, so an abandoned entry leaves nothing in
    // the query.
    Category->Clear();
    btAdd->SetEnabled(true);
}

void TSetCategoryForm::btAddClick(TObject*) {
    TADOQuery* query = adodm->Category;
    query->SetActive(true);
    query->Append();
    PostRecord(query, [this] { StoreCategory(); }, [this] { ShowCategory(); });
    // The ID has to be read while the added row is still current, before closing the query loses
    // that position.
    const String addedID = query->FieldByName("ID")->AsString();
    query->SetActive(false);
    query->SetActive(true);
    // The edits show the added category: it is the current row again.
    ReturnTo(addedID);
    btAdd->SetEnabled(false);
}

void TSetCategoryForm::btEditClick(TObject*) {
    if (!confirmed("确实要修改记录吗?")) return;
    TADOQuery* query = adodm->Category;
    query->SetActive(true);
    // The change goes to the category the edits show, never to whatever row
    // is current. Edits that show none (the list was empty) make a new one.
    if (!FShownID.empty()) {
        // Moves to the shown category first. With ID 7 in the edits and row 9 current, row 7 is
        // changed and row 9 stays as it was.
        if (!query->Locate("ID", FShownID)) {
            checkMessage("该类别已不存在!");
            return;
        }
        query->Edit();
    } else if (query->IsEmpty()) {
        query->Edit();  // starts a new row on an empty list
    } else {
        // The edits belong to no category, yet the list has rows by now; appending keeps the
        // current row from being overwritten.
        query->Append();
    }
    PostRecord(query, [this] { StoreCategory(); }, [this] { ShowCategory(); });
    // Taken after posting, so that it also holds for a row that was new and had no ID in FShownID.
    const String changedID = query->FieldByName("ID")->AsString();
    query->SetActive(false);
    query->SetActive(true);
    ReturnTo(changedID);
}

void TSetCategoryForm::btDeletClick(TObject*) {
    if (!confirmed("确实要删除记录吗?")) return;
    TADOQuery* query = adodm->Category;
    query->SetActive(true);
    query->Delete();
    // Reopening reads the list again. The reload of the edits that follows also replaces FShownID,
    // which would otherwise still name the deleted category.
    query->SetActive(false);
    query->SetActive(true);
    // The edits show the row that is current now.
    ShowCategory();
}
