// The data module's class: its stored layout and its published components.
#include "contacts/DataMain.h"

// Null until the module is created; the benchmarks pass it to Application->CreateForm before using
// its connection or queries.
Tadodm* adodm = nullptr;

const TClassInfo& Tadodm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<Tadodm, TDataModule>("Tadodm")
                                       .layout("DataMain.dfm")
                                       .field("Conn", &Tadodm::Conn)
                                       .field("adoQuery", &Tadodm::adoQuery)
                                       .field("dsSelect", &Tadodm::dsSelect)
                                       .field("DoMessage", &Tadodm::DoMessage)
                                       .field("dsMessage", &Tadodm::dsMessage)
                                       .field("PersonName", &Tadodm::PersonName)
                                       .field("dsCategory", &Tadodm::dsCategory)
                                       .field("Category", &Tadodm::Category)
                                       .build();
    return info;
}
// Exists for its initializer, which registers the class during static initialization. Going
// through StaticClassInfo guarantees the class info is built by then, whatever order the source
// files are initialized in.
static const bool registered = RegisterClass(Tadodm::StaticClassInfo());
