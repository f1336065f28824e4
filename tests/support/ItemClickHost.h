// A test form whose menu items log their clicks: a layout binds an item's
// OnClick to ItemClick, and `log` holds the names of the items clicked, in
// order ("?" for a sender that is no menu item). Host forms of menu tests
// derive from it and add their layout and fields.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"

#include <vector>

class TItemClickHost : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TItemClickHost(TComponent* owner) : TForm(owner) {}

    void ItemClick(TObject* sender) {
        auto* item = dynamic_cast<TMenuItem*>(sender);
        log.push_back(item ? item->Name() : "?");
    }

    std::vector<String> log;
};
