// Message dialogs and message boxes.
#pragma once

#include "platform/controls/Forms.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message dialog, combined with |.
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8, mbAbort = 0x10, mbRetry = 0x20,
                         mbIgnore = 0x40, mbAll = 0x80, mbNoToAll = 0x100, mbYesToAll = 0x200, mbHelp = 0x400;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel, mbOKCancel = mbOK | mbCancel,
                         mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// A modal message dialog. Its title follows the kind ("Warning", "Error",
// "Information", "Confirm"; mtCustom: the application title), with the
// kind's icon and the buttons in the order Yes, No, OK, Cancel, Abort, Retry,
// Ignore, All, No to All, Yes to All, Help, captioned "&Yes", "&No", "OK",
// "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All",
// "Yes to &All", "&Help". The default button is OK, else Yes; the cancel
// button (Esc) is Cancel, else No, else OK. Returns the pressed button's
// modal result; closing the dialog gives mrCancel.
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
// A plain box: the application title as caption, the message, one OK button.
void ShowMessage(const String& Msg);

// Flags and answers of MessageBoxA.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                   MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_ICONHAND = 0x10, MB_ICONERROR = 0x10,
                   MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                   MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40, MB_ICONASTERISK = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// A modal message box with the given caption; the flags choose the buttons
// and the icon. Owner may be none.
int MessageBoxA(TWinControl* Owner, const String& Text, const String& Caption, unsigned Flags);
