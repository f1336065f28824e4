// The data module: the one connection to the database file, every dataset
// the windows work on, and the data sources that bind them to grids. It is
// made entirely of components with stored settings (forms/DataMain.dfm).
#pragma once

#include "platform/data/ADODB.h"
#include "platform/data/DB.h"

class Tadodm : public TDataModule {
    DECLARE_CLASS_INFO()
public:
    explicit Tadodm(TComponent* AOwner) : TDataModule(AOwner) {}

    TADOConnection* Conn = nullptr;
    TADOQuery* adoQuery = nullptr;
    TDataSource* dsSelect = nullptr;
    TADOTable* DoMessage = nullptr;
    TDataSource* dsMessage = nullptr;
    TADODataSet* PersonName = nullptr;
    TDataSource* dsCategory = nullptr;
    TADOQuery* Category = nullptr;
};

// The single instance, created before any window.
extern Tadodm* adodm;
