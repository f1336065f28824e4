// TPruvoKVRForm: the contacts window. A read-only grid over the data module's
// contacts query and a record panel of plain inputs that the window's own
// routines copy to and from the query's current row; the record buttons move
// through the contacts, add, change and delete them.
#pragma once

#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/dbcontrols/DBGrids.h"

class TPruvoKVRForm : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TPruvoKVRForm(TComponent* AOwner) : TForm(AOwner) {}

    TPanel* Panel7 = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel3 = nullptr;
    TDBGrid* DBGrid1 = nullptr;

    // The record panel, in the order of the contact's columns.
    TEdit* Edit_ID = nullptr;
    TEdit* Edit_name = nullptr;
    TEdit* Edit_Category = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TEdit* Edit_Birth = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TComboBox* Edit_ShuXiang = nullptr;
    TEdit* Edit_Age = nullptr;
    TComboBox* Edit_Sex = nullptr;
    TComboBox* Edit_XueXing = nullptr;
    TEdit* Edit_Height = nullptr;
    TEdit* Edit_Weight = nullptr;
    TEdit* Edit11 = nullptr;
    TEdit* Edit_School = nullptr;
    TEdit* Edit13 = nullptr;
    TEdit* Edit14 = nullptr;
    TEdit* Edit_Mobile = nullptr;
    TEdit* Edit_QQ = nullptr;
    TEdit* Edit_Email = nullptr;
    TEdit* Edit_Tel = nullptr;
    TEdit* Edit19 = nullptr;
    TEdit* Edit_Addres = nullptr;
    TEdit* Edit21 = nullptr;
    TEdit* Edit22 = nullptr;
    TEdit* Edit23 = nullptr;
    TEdit* Edit24 = nullptr;
    TEdit* Edit25 = nullptr;
    TEdit* Edit_Company = nullptr;
    TEdit* Edit_ComAdd = nullptr;
    TEdit* Edit28 = nullptr;
    TEdit* Edit_Office = nullptr;
    TEdit* Edit_Fax = nullptr;
    TEdit* Edit_Http = nullptr;
    TEdit* Edit_SeeTime = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TEdit* Edit_SeeAdd = nullptr;
    TEdit* Edit_SeeWhy = nullptr;
    TEdit* Edit35 = nullptr;
    TImage* Image1 = nullptr;
    TButton* btMore = nullptr;

    // The button bar.
    TButton* btFirst = nullptr;
    TButton* btForward = nullptr;
    TButton* btNext = nullptr;
    TButton* btLast = nullptr;
    TButton* btNew = nullptr;
    TButton* btAdd = nullptr;
    TButton* btEdit = nullptr;
    TButton* btDelet = nullptr;
    TButton* btSelect = nullptr;
    TCheckBox* cbName = nullptr;
    TCheckBox* cbCategory = nullptr;
    TCheckBox* cbMobile = nullptr;
    TCheckBox* cbAll = nullptr;
    TEdit* Count = nullptr;

    // The notes panel.
    TPanel* Panel_More = nullptr;
    TPanel* Panel4 = nullptr;
    TPanel* Panel5 = nullptr;
    TPanel* Panel6 = nullptr;
    TMemo* Memo_List = nullptr;
    TMemo* Memo_Mask = nullptr;
    TMemo* Memo_History = nullptr;
    TMemo* Memo_1 = nullptr;
    TButton* btRe = nullptr;

    TPopupMenu* PopMenuPY = nullptr;
    TMenuItem* nPinYin = nullptr;

    // What closing the window tells the window that docked it: handed over by
    // the docking routine (TMainForm::DockIntoPanel, which enables its dock
    // menu items again). None when the window was not docked that way.
    TNotifyEvent OnDockedClose;

    void FormCreate(TObject* Sender);
    // Runs OnDockedClose.
    void FormClose(TObject* Sender, TCloseAction& Action);
    void DBGrid1CellClick(TColumn* Column);
    void btMoreClick(TObject* Sender);
    void btReClick(TObject* Sender);
    void btFirstClick(TObject* Sender);
    void btForwardClick(TObject* Sender);
    void btNextClick(TObject* Sender);
    void btLastClick(TObject* Sender);
    void btNewClick(TObject* Sender);
    void btAddClick(TObject* Sender);
    void btEditClick(TObject* Sender);
    void btDeletClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void cbNameClick(TObject* Sender);
    void cbCategoryClick(TObject* Sender);
    void cbMobileClick(TObject* Sender);
    void cbAllClick(TObject* Sender);
    void btSelectClick(TObject* Sender);
    void nPinYinClick(TObject* Sender);

private:
    void ShowCount();
    void SetYearDigitsOnly();
    void ShowRecord();
    // The current row and the count after the query was opened again.
    void ShowStored();
    void MirrorHints();
    void StoreRecord();
    bool CheckInput();
    void ClearInputs();
    // Replaces the contacts query's statement and runs it: every contact, or
    // those whose column contains the value.
    void ListAllContacts();
    void ListContaining(const String& Column, const String& Value);
    void RunStatement(const String& SQL, const String* Pattern);
};

// The most recently created contacts window (written by the main window).
extern TPruvoKVRForm* PruvoKVRForm;
