// The connection to the database file and the datasets over it.
//
// The database is an SQLite file. The connection string is read like an OLE DB
// connection string: ";"-separated key=value pairs, keys without regard to
// case, values optionally quoted with " or '. "Data Source" names the file,
// which is opened read-write and never created. "Provider" must be
// Microsoft.Jet.OLEDB.4.0.
//
// The file stays a complete database whenever no write is under way (rollback
// journal, full synchronisation), so it can be copied as a backup. Every Post
// and Delete is one short immediate transaction; a second program writing at
// the same time makes it wait (up to about 5 s) instead of failing. Changes
// are optimistic: a row changed or deleted by another program since this
// snapshot read it is not overwritten, and the operation fails with
// SRowNotLocated.
#pragma once

#include "platform/data/DB.h"

#include <memory>
#include <vector>

class TCustomADODataSet;

enum TConnectMode {
    cmUnknown,
    cmRead,
    cmWrite,
    cmReadWrite,
    cmShareDenyRead,
    cmShareDenyWrite,
    cmShareExclusive,
    cmShareDenyNone
};
enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
enum TCursorLocation { clUseServer, clUseClient };
enum TADOLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };

// The one provider this platform offers.
extern const char* const JetProvider;  // "Microsoft.Jet.OLEDB.4.0"
// "Row cannot be located for updating. Some values may have been changed since it was last read."
extern const char* const SRowNotLocated;

// The pairs of an OLE DB style connection string, in order, keys and values
// with surrounding blanks removed. A part without "=" raises EDatabaseError.
std::vector<std::pair<String, String>> ParseConnectionString(const String& text);
// A value as it must stand in a connection string to be read back unchanged:
// as it is, or in double quotes (inner ones doubled) when it holds ";", a
// quote, or blanks at either end.
String QuoteConnectionValue(const String& value);
// The value of a key (case-insensitive; the last one wins); false when absent.
bool FindConnectionStringValue(const String& text, const String& key, String& value);

class TADOConnection : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TADOConnection(TComponent* AOwner);
    ~TADOConnection() override;

    const String& ConnectionString() const { return connectionString_; }
    // Raises EDatabaseError while connected.
    void SetConnectionString(const String& value);
    // Used when the connection string names no provider.
    const String& Provider() const { return provider_; }
    void SetProvider(const String& value);
    // There is never a login: no user name or password is asked for.
    bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool value) { loginPrompt_ = value; }
    // cmRead opens the file read-only; every other mode opens it read-write,
    // shared with other programs.
    TConnectMode Mode() const { return mode_; }
    void SetMode(TConnectMode value) { mode_ = value; }

    // How long a statement waits for another program's lock before it fails
    // with "database is locked", in milliseconds; 5000 unless set.
    int BusyTimeout() const { return busyTimeout_; }
    void SetBusyTimeout(int milliseconds);

    bool Connected() const;
    void SetConnected(bool value);
    // Opens the file; errors of the engine carry its own text.
    void Open();
    // Closes every dataset on this connection, then the file.
    void Close();
    // The file in use; empty while not connected.
    const String& FileName() const { return fileName_; }

    int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
    TCustomADODataSet* DataSets(int index) const { return dataSets_.at(index); }

private:
    friend class TCustomADODataSet;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    String connectionString_;
    String provider_;
    String fileName_;
    bool loginPrompt_ = true;
    TConnectMode mode_ = cmUnknown;
    int busyTimeout_ = 5000;
    std::vector<TCustomADODataSet*> dataSets_;
};

// A parameter of a statement, written :Name in its text; bound as a value,
// never put into the statement's text. Null until a value is set.
class TParameter {
public:
    explicit TParameter(const String& name) : name_(name) {}
    const String& Name() const { return name_; }
    const String& Value() const { return value_; }
    void SetValue(const String& value) {
        value_ = value;
        null_ = false;
    }
    bool IsNull() const { return null_; }
    void Clear() {
        value_.clear();
        null_ = true;
    }

private:
    String name_;
    String value_;
    bool null_ = true;
};

class TParameters {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TParameter* Items(int index) const;
    // Case-insensitive; null when there is none.
    TParameter* FindParam(const String& name) const;
    // Like FindParam, but raises EDatabaseError "Parameter '<name>' not found".
    TParameter* ParamByName(const String& name) const;
    // Rebuilds the list from the :Name markers of a statement (outside quotes,
    // brackets and comments); every parameter starts null.
    void ParseSQL(const String& sql);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TParameter>> items_;
};

// What the three ADO datasets share: the connection, the cursor settings and
// the work on the SQLite file.
class TCustomADODataSet : public TDataSet {
    DECLARE_CLASS_INFO()
public:
    explicit TCustomADODataSet(TComponent* AOwner);
    ~TCustomADODataSet() override;

    TADOConnection* Connection() const { return connection_; }
    // Closes the dataset when it changes.
    void SetConnection(TADOConnection* value);
    // Kept for the layouts; every dataset is a client-side static snapshot
    // with optimistic locking whatever these say.
    TCursorType CursorType() const { return cursorType_; }
    void SetCursorType(TCursorType value) { cursorType_ = value; }
    TCursorLocation CursorLocation() const { return cursorLocation_; }
    void SetCursorLocation(TCursorLocation value) { cursorLocation_ = value; }
    TADOLockType LockType() const { return lockType_; }
    void SetLockType(TADOLockType value) { lockType_ = value; }

    TParameters* Parameters() { return &parameters_; }

protected:
    // The statement to run at open.
    virtual String CommandSQL() const = 0;
    // The table a change is written to when the result does not tell.
    virtual String TableHint() const { return String(); }

    void InternalOpen(TDataSetSnapshot& snapshot) override;
    void InternalPost(TDataSetSnapshot& snapshot, int row, bool inserting) override;
    void InternalDelete(TDataSetSnapshot& snapshot, int row) override;

    TParameters parameters_;

private:
    friend class TADOConnection;
    struct Target;
    Target writeTarget(const TDataSetSnapshot& snapshot) const;

    TADOConnection* connection_ = nullptr;
    TCursorType cursorType_ = ctKeyset;
    TCursorLocation cursorLocation_ = clUseClient;
    TADOLockType lockType_ = ltOptimistic;
};

// A dataset over a statement. Changing the statement closes the query and
// rebuilds its parameters from the new text.
class TADOQuery : public TCustomADODataSet {
    DECLARE_CLASS_INFO()
public:
    explicit TADOQuery(TComponent* AOwner);
    TStrings* SQL() { return &sql_; }

protected:
    String CommandSQL() const override { return sql_.Text(); }

private:
    TStrings sql_;
};

// A dataset over a whole table.
class TADOTable : public TCustomADODataSet {
    DECLARE_CLASS_INFO()
public:
    explicit TADOTable(TComponent* AOwner) : TCustomADODataSet(AOwner) {}
    const String& TableName() const { return tableName_; }
    // Closes the table when it changes.
    void SetTableName(const String& value);

protected:
    String CommandSQL() const override;
    String TableHint() const override { return tableName_; }

private:
    String tableName_;
};

// A dataset over a command text. Changing the text closes the dataset and
// rebuilds its parameters.
class TADODataSet : public TCustomADODataSet {
    DECLARE_CLASS_INFO()
public:
    explicit TADODataSet(TComponent* AOwner) : TCustomADODataSet(AOwner) {}
    const String& CommandText() const { return commandText_; }
    void SetCommandText(const String& value);

protected:
    String CommandSQL() const override { return commandText_; }

private:
    String commandText_;
};
