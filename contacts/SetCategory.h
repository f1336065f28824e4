// TSetCategoryForm: the category editor. A modal dialog over the data
// module's shared categories query: a grid of the categories, two edits for
// the name and the remark of one of them, and buttons that move, add, change
// and delete, each change stored at once.
#pragma once

#include "app/NeoForm.h"
#include "platform/dbcontrols/DBGrids.h"

class TSetCategoryForm : public TNorvexForm {
    DECLARE_CLASS_INFO()
public:
    explicit TSetCategoryForm(TComponent* AOwner) : TNorvexForm(AOwner) {}

    TPanel* Panel2 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Category = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Mask = nullptr;
    TButton* btFirst = nullptr;
    TButton* btForward = nullptr;
    TButton* btNext = nullptr;
    TButton* btLast = nullptr;
    TButton* btNew = nullptr;
    TButton* btAdd = nullptr;
    TButton* btEdit = nullptr;
    TButton* btDelet = nullptr;

    void FormCreate(TObject* Sender);
    void btFirstClick(TObject* Sender);
    void btForwardClick(TObject* Sender);
    void btNextClick(TObject* Sender);
    void btLastClick(TObject* Sender);
    void btNewClick(TObject* Sender);
    void btAddClick(TObject* Sender);
    void btEditClick(TObject* Sender);
    void btDeletClick(TObject* Sender);
    void DBGrid1CellClick(TColumn* Column);

private:
    void ShowCategory();
    void StoreCategory();
    // Makes the stored category of this ID current again after a reopening.
    void ReturnTo(const String& id);
    // The ID of the category whose values the edits show; empty when they
    // show none (the list was empty).
    String FShownID;
};

// The most recently created category editor (written by the main window).
extern TSetCategoryForm* SetCategoryForm;
