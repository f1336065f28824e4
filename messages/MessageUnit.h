// TMessageForm: the message board. A read-only grid over the data module's
// messages table and six plain inputs that the board's own routines copy to
// and from the table's current row; the tool bar moves through the messages,
// adds one and deletes one.
#pragma once

#include "platform/controls/Buttons.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/dbcontrols/DBGrids.h"

class TMessageForm : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TMessageForm(TComponent* AOwner) : TForm(AOwner) {}

    TPanel* Panel1 = nullptr;
    TPanel* Panel3 = nullptr;
    TMemo* Memo1 = nullptr;
    TPanel* Panel4 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label6 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit5 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TEdit* MessageCount = nullptr;
    TPanel* Panel2 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TBitBtn* btFirst = nullptr;
    TBitBtn* btPrior = nullptr;
    TBitBtn* btNext = nullptr;
    TBitBtn* btLast = nullptr;
    TBitBtn* btNew = nullptr;
    TBitBtn* btAdd = nullptr;
    TBitBtn* btDelete = nullptr;

    // What closing the board tells the window that docked it: handed over by
    // the docking routine (TMainForm::DockIntoPanel, which enables its dock
    // menu items again). None when the board was not docked that way.
    TNotifyEvent OnDockedClose;

    void FormCreate(TObject* Sender);
    // Runs OnDockedClose.
    void FormClose(TObject* Sender, TCloseAction& Action);
    void DBGrid1CellClick(TColumn* Column);
    void btFirstClick(TObject* Sender);
    void btPriorClick(TObject* Sender);
    void btNextClick(TObject* Sender);
    void btLastClick(TObject* Sender);
    void btNewClick(TObject* Sender);
    void btAddClick(TObject* Sender);
    void btDeleteClick(TObject* Sender);

private:
    void ShowMessageRecord();
    void StoreMessage();
    void ShowCount();
};

// The most recently created board (written by the main window).
extern TMessageForm* MessageForm;
