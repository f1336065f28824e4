/*
 * Wraps MessageDlg: any answer but Yes counts as refusal, and checkMessage ignores the answer.
 */
#include "contacts/RecordBoxes.h"

#include "platform/controls/Dialogs.h"

bool confirmed(const String& question) { return MessageDlg(question, mtConfirmation, mbYes | mbNo, 0) == mrYes; }

void checkMessage(const String& text) { MessageDlg(text, mtConfirmation, mbYes, 0); }
