/*
 * Posts a pending row and turns a failure into one error text after the dataset has been put back
 * in order. Success returns from inside the try block. An ordinary failure cancels the row and
 * throws with the reason, while a row changed elsewhere also makes the dataset reopen, seek the
 * old key and refresh the window before the throw.
 */
#include "contacts/PostRecord.h"

#include "platform/controls/Forms.h"

#include <exception>

namespace {

const char* const SRecordNotStored = "记录没有保存: %s\n输入的内容都还在, 可以再试一次!";
const char* const SRecordChangedElsewhere =
    "记录没有保存: 另一个程序已经修改了这条记录!\n现在显示的是它保存在数据库中的内容, 请核对后重新修改!";
const char* const SRecordDeletedElsewhere = "记录没有保存: 另一个程序已经删除了这条记录!";

// Why a write failed, in the user's words, with the engine's own text after it.
String reasonOf(const Exception& error) {
    // The cast gives null for an exception that is not a write error, which is then treated like
    // wfRefused: its message stands alone. A full disk with the message "x" gives "磁盘已满 (x)".
    const auto* write = dynamic_cast<const EWriteError*>(&error);
    const char* cause = nullptr;
    switch (write ? write->Failure() : wfRefused) {
    case wfLocked: cause = "数据库正被其他程序使用"; break;
    case wfReadOnly: cause = "数据库文件不能写入"; break;
    case wfDiskFull: cause = "磁盘已满"; break;
    case wfFileMoved: cause = "数据库文件已被移走或删除"; break;
    case wfRefused:
    case wfRowChanged: break;
    }
    return cause ? String(cause) + " (" + error.Message() + ")" : error.Message();
}

// The wait cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor() : previous_(Screen ? Screen->Cursor() : crDefault) {
        if (Screen) Screen->SetCursor(crHourGlass);
    }
    ~WaitCursor() {
        if (Screen) Screen->SetCursor(previous_);
    }
    // Not copyable, because each copy would restore the cursor again when it ended.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    TCursor previous_;
};

}  // namespace

void PostRecord(TDataSet* dataSet, const std::function<void()>& store, const std::function<void()>& showStored) {
    TField* keyField = dataSet->FindField("ID");
    // Taken now because reopening loses the current row. Only a row being edited has a stored key
    // to return to; for an inserted row the key stays empty.
    const String key = keyField && dataSet->State() == dsEdit ? keyField->AsString() : String();
    String failure;
    bool rowChanged = false;
    {
        // The block ends before the throws below, so the normal cursor is back when the error box
        // appears.
        WaitCursor wait;
        try {
            store();
            dataSet->Post();
            return;
        } catch (const Exception& e) {
            const auto* write = dynamic_cast<const EWriteError*>(&e);
            // Kept in a variable because the exception object is gone once its handler ends.
            rowChanged = write && write->Failure() == wfRowChanged;
            failure = reasonOf(e);
        } catch (...) {
            // An exception of another type passes on unchanged, but the pending row is dropped
            // first here too.
            dataSet->Cancel();
            throw;
        }
        dataSet->Cancel();
    }
    if (!rowChanged) throw EDatabaseError(FormatMessage(SRecordNotStored, failure));

    // Show the row as the other program left it.
    dataSet->Close();
    dataSet->Open();
    // The field is looked up again, as keyField dates from before the dataset was closed. Locate
    // also places the cursor on the row that showStored then reads.
    const bool found = !key.empty() && dataSet->FindField("ID") && dataSet->Locate("ID", key);
    // Runs before the throw, so the window already shows the stored values behind the error box.
    if (showStored) showStored();
    throw EDatabaseError(found ? SRecordChangedElsewhere : SRecordDeletedElsewhere);
}
