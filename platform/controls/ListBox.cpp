// TListBox over a QListView whose model reads the control's own TStrings.
//
// A change of the items only marks the view stale; the view catches up once
// (a model reset) before it is next drawn, asked or used, so that adding
// many items one by one costs no more than adding them at once. Sorting goes
// through ICU's Chinese (pinyin) collation on sort keys gathered in one
// block, which is what makes sorting a long list of names quick.
#include "platform/controls/StdCtrls.h"

#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// ---- the Chinese collation -------------------------------------------------------------

class ChineseCollator {
public:
    ChineseCollator() {
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_open("zh", &status);
        if (U_FAILURE(status)) collator_ = nullptr;
    }
    ~ChineseCollator() {
        if (collator_) ucol_close(collator_);
    }
    ChineseCollator(const ChineseCollator&) = delete;
    ChineseCollator& operator=(const ChineseCollator&) = delete;

    // Appends the sort key of a UTF-8 text to out and returns its length.
    // Without the collation data the text's own bytes serve as its key.
    std::size_t appendKey(std::string_view text, std::string& out) {
        if (!collator_) {
            out.append(text);
            return text.size();
        }
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8WithSub(utf16_.data(), static_cast<int32_t>(utf16_.size()), &length, text.data(),
                             static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR || length > static_cast<int32_t>(utf16_.size())) {
            utf16_.resize(static_cast<std::size_t>(length) + 1);
            status = U_ZERO_ERROR;
            u_strFromUTF8WithSub(utf16_.data(), static_cast<int32_t>(utf16_.size()), &length, text.data(),
                                 static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
        }
        int32_t keyLength = ucol_getSortKey(collator_, utf16_.data(), length, key_.data(),
                                            static_cast<int32_t>(key_.size()));
        if (keyLength > static_cast<int32_t>(key_.size())) {
            key_.resize(static_cast<std::size_t>(keyLength));
            keyLength = ucol_getSortKey(collator_, utf16_.data(), length, key_.data(), keyLength);
        }
        out.append(reinterpret_cast<const char*>(key_.data()), static_cast<std::size_t>(keyLength));
        return static_cast<std::size_t>(keyLength);
    }

private:
    UCollator* collator_ = nullptr;
    std::vector<UChar> utf16_ = std::vector<UChar>(256);
    std::vector<uint8_t> key_ = std::vector<uint8_t>(512);
};

// One distinct text among the items and where its sort key lies.
struct Distinct {
    std::uint64_t prefix;  // the key's first 8 bytes, big-endian: most comparisons end here
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t id;  // in order of first appearance
};

bool keyLess(const Distinct& a, const Distinct& b, const char* keys) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    int r = std::memcmp(keys + a.offset, keys + b.offset, std::min(a.length, b.length));
    return r < 0 || (r == 0 && a.length < b.length);
}

bool keyEqual(const Distinct& a, const Distinct& b, const char* keys) {
    return a.prefix == b.prefix && a.length == b.length && std::memcmp(keys + a.offset, keys + b.offset, a.length) == 0;
}

// Puts texts in Chinese collation order; texts that collate alike keep their
// order. Names repeat a lot, so each distinct text gets its key once.
void sortChinese(std::vector<String>& texts) {
    const std::size_t n = texts.size();
    if (n < 2) return;
    thread_local ChineseCollator collator;
    constexpr std::uint32_t empty = UINT32_MAX;

    // The distinct texts, found through an open-addressing table of their ids.
    std::vector<std::uint32_t> table(std::bit_ceil(2 * n), empty);
    const std::size_t mask = table.size() - 1;
    std::vector<std::uint32_t> idOfItem(n), firstItemOf;
    std::vector<Distinct> distinct;
    std::string keys;
    std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view text = texts[i];
        std::size_t slot = hash(text) & mask;
        while (table[slot] != empty && texts[firstItemOf[table[slot]]] != text) slot = (slot + 1) & mask;
        if (table[slot] == empty) {
            const auto id = static_cast<std::uint32_t>(distinct.size());
            table[slot] = id;
            firstItemOf.push_back(static_cast<std::uint32_t>(i));
            const std::size_t offset = keys.size();
            const std::size_t length = collator.appendKey(text, keys);
            distinct.push_back({0, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), id});
        }
        idOfItem[i] = table[slot];
    }
    for (Distinct& d : distinct) {
        std::uint64_t p = 0;
        for (std::uint32_t k = 0; k < 8; ++k)
            p = (p << 8) | (k < d.length ? static_cast<unsigned char>(keys[d.offset + k]) : 0u);
        d.prefix = p;
    }
    const char* keyBytes = keys.data();
    std::stable_sort(distinct.begin(), distinct.end(),
                     [keyBytes](const Distinct& a, const Distinct& b) { return keyLess(a, b, keyBytes); });

    // Each item goes to the place of its key's group; within a group (texts
    // that collate alike) the items keep their order.
    std::vector<std::uint32_t> groupOf(distinct.size());
    std::vector<std::size_t> start;
    for (std::size_t k = 0; k < distinct.size(); ++k) {
        if (k == 0 || !keyEqual(distinct[k - 1], distinct[k], keyBytes)) start.push_back(0);
        groupOf[distinct[k].id] = static_cast<std::uint32_t>(start.size() - 1);
    }
    for (std::size_t i = 0; i < n; ++i) ++start[groupOf[idOfItem[i]]];
    std::size_t place = 0;
    for (std::size_t& s : start) place += std::exchange(s, place);
    std::vector<String> sorted(n);
    for (std::size_t i = 0; i < n; ++i) sorted[start[groupOf[idOfItem[i]]]++] = std::move(texts[i]);
    texts = std::move(sorted);
}

class ListModel;
class ListView;

}  // namespace

struct TListBox::ListImpl {
    explicit ListImpl(TListBox* self) : self(self) {}
    TListBox* self;
    TStrings items;
    ListView* view = nullptr;
    ListModel* model = nullptr;
    bool stale = false;        // the items changed since the view last caught up
    bool catchUpQueued = false;
    bool sorting = false;
    // Brings the view up to the items.
    void catchUp();
};

namespace {

// The rows as the view last caught up with them.
class ListModel : public QAbstractListModel {
public:
    ListModel(TListBox::ListImpl* list, QObject* parent) : QAbstractListModel(parent), list_(list) {}
    void detach() {
        beginResetModel();
        list_ = nullptr;
        rows_ = 0;
        endResetModel();
    }
    void reload() {
        beginResetModel();
        rows_ = list_ ? list_->items.Count() : 0;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!list_ || role != Qt::DisplayRole || !index.isValid() || index.row() >= list_->items.Count()) return {};
        return QString::fromUtf8(list_->items.Lines()[static_cast<std::size_t>(index.row())]);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
    }

private:
    TListBox::ListImpl* list_;
    int rows_ = 0;
};

// A row: the text from its left edge, on the highlight colour when selected.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(TListBox* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    void detach() { list_ = nullptr; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), list_ ? list_->ItemHeight() : 13);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!list_) return;
        bool selected = option.state & QStyle::State_Selected;
        p->save();
        if (selected) p->fillRect(option.rect, QtColorOf(clHighlight));
        p->setFont(option.font);
        p->setPen(QtColorOf(selected ? clHighlightText : list_->Font().Color()));
        p->drawText(option.rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
        if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active)) {
            QPen dotted(QtColorOf(selected ? clHighlightText : clWindowText), 1, Qt::DotLine);
            p->setPen(dotted);
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    TListBox* list_;
};

class ListView : public ControlWidget<QListView> {
public:
    ListView(TListBox* list, TListBox::ListImpl* impl) : ControlWidget<QListView>(list), impl_(impl) {}
    void detach() {
        impl_ = nullptr;
        ControlWidgetLink::detach();
    }

    int selectedRow() const {
        QModelIndexList rows = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

protected:
    bool viewportEvent(QEvent* e) override {
        if (impl_ && impl_->stale) impl_->catchUp();
        return ControlWidget<QListView>::viewportEvent(e);
    }

    bool event(QEvent* e) override {
        if (impl_ && impl_->stale) impl_->catchUp();
        return ControlWidget<QListView>::event(e);
    }

    // A click or a key never clears the selection of a single row.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override {
        if (!index.isValid()) return QItemSelectionModel::NoUpdate;
        return ControlWidget<QListView>::selectionCommand(index, event) == QItemSelectionModel::NoUpdate
                   ? QItemSelectionModel::NoUpdate
                   : QItemSelectionModel::ClearAndSelect;
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QListView::currentChanged(current, previous);
        if (userInput_ && current.isValid() && current != previous) {
            // The selection follows the current row before the handler reads it.
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
            clicked_ = true;
            runClick();
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        QModelIndex under = indexAt(e->position().toPoint());
        std::weak_ptr<bool> alive = control_ ? control_->Internal().alive : std::weak_ptr<bool>();
        clicked_ = false;
        if (e->button() == Qt::LeftButton) ++userInput_;
        ControlWidget<QListView>::mousePressEvent(e);
        if (e->button() == Qt::LeftButton) --userInput_;
        if (alive.expired() || !control_) return;
        // A press on the row that is selected already selects it again.
        if (e->button() == Qt::LeftButton && !clicked_ && under.isValid()) {
            selectionModel()->setCurrentIndex(under, QItemSelectionModel::ClearAndSelect);
            runClick();
        }
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() & Qt::LeftButton) ++userInput_;
        ControlWidget<QListView>::mouseMoveEvent(e);
        if (e->buttons() & Qt::LeftButton) --userInput_;
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (!impl_) return QListView::keyPressEvent(e);
        // With no row selected yet an arrow key selects the first one.
        if ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && selectedRow() < 0 && model()->rowCount() > 0) {
            QModelIndex first = model()->index(0, 0);
            selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
            scrollTo(first);
            runClick();
            e->accept();
            return;
        }
        ++userInput_;
        QListView::keyPressEvent(e);
        --userInput_;
    }

    void keyboardSearch(const QString& search) override {
        ++userInput_;
        QListView::keyboardSearch(search);
        --userInput_;
    }

private:
    void runClick() {
        if (!control_) return;
        TControl* list = control_;
        Guarded([list] { list->Internal().callClick(); });
    }

    TListBox::ListImpl* impl_;
    int userInput_ = 0;
    bool clicked_ = false;
};

}  // namespace

void TListBox::ListImpl::catchUp() {
    stale = false;
    if (model) model->reload();
}

// ---- TListBox ---------------------------------------------------------------------------

const TClassInfo& TListBox::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TListBox, TWinControl>("TListBox")
                                       .object("Items", &TListBox::ItemsObject)
                                       .prop("ItemHeight", &TListBox::SetItemHeight)
                                       .prop("ItemIndex", &TListBox::SetItemIndex)
                                       .prop("Sorted", &TListBox::SetSorted)
                                       .build();
    return info;
}

namespace {
const bool listBoxRegistered = RegisterClass(TListBox::StaticClassInfo());
}

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner), list_(std::make_unique<ListImpl>(this)) {
    Impl& d = Internal();
    d.width = 121;
    d.height = 97;
    d.color = clWindow;
    // The click comes from selecting a row, not from every mouse release.
    d.style = csCaptureMouse | csSetCaption | csDoubleClicks;
    ListImpl& l = *list_;
    auto* view = new ListView(this, &l);
    l.view = view;
    l.model = new ListModel(&l, view);
    view->setModel(l.model);
    view->setItemDelegate(new RowDelegate(this, view));
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setTextElideMode(Qt::ElideNone);
    l.items.OnChange = [this](TObject*) { itemsChanged(); };
    d.attachWidget(view);
    SetTabStop(true);
    ColorChanged();
}

TListBox::~TListBox() {
    ListImpl& l = *list_;
    l.items.OnChange = nullptr;
    // The view lives on for a moment (deleted later): it must not reach the list.
    if (l.view) {
        l.view->detach();
        if (auto* delegate = dynamic_cast<RowDelegate*>(l.view->itemDelegate())) delegate->detach();
    }
    if (l.model) l.model->detach();
}

TStrings& TListBox::Items() { return list_->items; }

void TListBox::itemsChanged() {
    ListImpl& l = *list_;
    if (l.sorting) return;
    if (sorted_) {
        // Reordered in place: the rows' texts are written without a new notice.
        std::vector<String> lines = l.items.Lines();
        sortChinese(lines);
        l.sorting = true;
        for (int i = 0; i < l.items.Count(); ++i) l.items[i] = std::move(lines[static_cast<std::size_t>(i)]);
        l.sorting = false;
    }
    l.stale = true;
    if (!l.catchUpQueued && l.view) {
        l.catchUpQueued = true;
        QPointer<ListView> view(l.view);
        QMetaObject::invokeMethod(
            l.view,
            [this, view] {
                if (!view || !view->control()) return;
                list_->catchUpQueued = false;
                if (list_->stale) list_->catchUp();
            },
            Qt::QueuedConnection);
    }
}

int TListBox::ItemIndex() const {
    if (list_->stale) list_->catchUp();
    return list_->view->selectedRow();
}

void TListBox::SetItemIndex(int value) {
    ListImpl& l = *list_;
    if (l.stale) l.catchUp();
    QItemSelectionModel* selection = l.view->selectionModel();
    if (value < 0 || value >= l.model->rowCount()) {
        selection->clear();
        return;
    }
    QModelIndex index = l.model->index(value, 0);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    l.view->scrollTo(index);
}

void TListBox::SetSorted(bool value) {
    if (value == sorted_) return;
    sorted_ = value;
    if (value) itemsChanged();
}

void TListBox::SetItemHeight(int value) {
    itemHeight_ = std::max(value, 1);
    // The view measures its rows again.
    if (list_->model) list_->catchUp();
}

int TListBox::ItemAtPos(const TPoint& pos) const {
    if (list_->stale) list_->catchUp();
    ListView* view = list_->view;
    QPoint inViewport = view->viewport()->mapFrom(view, QPoint(pos.x, pos.y));
    QModelIndex index = view->indexAt(inViewport);
    return index.isValid() ? index.row() : -1;
}

TRect TListBox::ItemRect(int index) const {
    if (list_->stale) list_->catchUp();
    ListView* view = list_->view;
    if (index < 0 || index >= list_->model->rowCount()) return TRect{};
    QRect r = view->visualRect(list_->model->index(index, 0));
    r = r.intersected(view->viewport()->rect());
    if (r.isEmpty()) return TRect{};
    QPoint topLeft = view->viewport()->mapTo(view, r.topLeft());
    return TRect{topLeft.x(), topLeft.y(), topLeft.x() + r.width(), topLeft.y() + r.height()};
}

void TListBox::FontChanged() { PushInputPalette(list_->view, this); }
void TListBox::ColorChanged() { PushInputPalette(list_->view, this); }
