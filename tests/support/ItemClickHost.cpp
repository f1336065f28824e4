/*
 * Builds the form's class info once, on first use, and registers ItemClick in it by name.
 */
#include "tests/support/ItemClickHost.h"

const TClassInfo& TItemClickHost::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TItemClickHost, TForm>("TItemClickHost").method("ItemClick", &TItemClickHost::ItemClick).build();
    return info;
}
