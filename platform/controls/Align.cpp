// Alignment: TWinControl::Realign places the aligned children (alTop,
// alBottom, alLeft, alRight, then alClient) in the client area and hands what
// is left to the dock manager (Docking.cpp).
#include "platform/controls/QtControls.h"

#include "platform/controls/Docking.h"
#include "platform/controls/Forms.h"

#include <algorithm>
#include <vector>

namespace {

QSize innerSizeOf(TControl* c) {
    if (c->Internal().isForm) return FormClientSize(static_cast<TCustomForm*>(c));
    return QSize(c->Width(), c->Height());
}


}  // namespace

void TWinControl::Realign() {
    Impl& d = Internal();
    if (d.aligning || d.loading() || (ComponentState() & csDestroying)) return;
    d.aligning = true;
    QSize inner = innerSizeOf(this);
    TRect r = Rect(0, 0, inner.width(), inner.height());
    AdjustClientRect(r);
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (TControl* c : d.children)
            if (c->Internal().align == a && c->Visible()) list.push_back(c);
        std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
            switch (a) {
            case alTop: return x->Top() < y->Top();
            case alBottom: return x->Top() + x->Height() > y->Top() + y->Height();
            case alLeft: return x->Left() < y->Left();
            case alRight: return x->Left() + x->Width() > y->Left() + y->Width();
            default: return false;
            }
        });
        for (TControl* c : list) {
            // Where no room is left (the area is already overfull) a control
            // keeps its own width or height instead of shrinking to nothing.
            int w = r.Width() < 0 ? c->Width() : r.Width(), h = r.Height() < 0 ? c->Height() : r.Height();
            switch (a) {
            case alTop:
                c->SetBounds(r.Left, r.Top, w, c->Height());
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), w, c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), h);
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), h);
                r.Right -= c->Width();
                break;
            default: c->SetBounds(r.Left, r.Top, w, h); break;
            }
        }
    }
    DockSiteRealign(this, r);
    d.aligning = false;
}
