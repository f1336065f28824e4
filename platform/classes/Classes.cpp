// Components, class information and the layout reader.
#include "platform/classes/Classes.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <map>
#include <optional>

// ---- class information ------------------------------------------------------

const TPropertyInfo* TClassInfo::FindProperty(const String& n) const {
    // Searches the class itself before its ancestors, so a property declared again in a derived
    // class hides the inherited one. Letter case is ignored, as in the layouts. The pointer leads
    // into the class information and is valid as long as that is.
    for (const TClassInfo* c = this; c; c = c->parent)
        for (const TPropertyInfo& p : c->properties)
            if (SameText(p.name, n)) return &p;
    return nullptr;
}

// Same order as FindProperty: a form's own handler is found before an ancestor's handler of the
// same name, which lets a derived form replace it.
const TMethodInfo* TClassInfo::FindMethod(const String& n) const {
    for (const TClassInfo* c = this; c; c = c->parent)
        for (const TMethodInfo& m : c->methods)
            if (SameText(m.name, n)) return &m;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const String& n) const {
    for (const TClassInfo* c = this; c; c = c->parent)
        for (const TFieldInfo& f : c->fields)
            if (SameText(f.name, n)) return &f;
    return nullptr;
}

// Compares addresses, which works because each class keeps a single static TClassInfo. A class
// counts as inheriting from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->parent)
        if (c == &other) return true;
    return false;
}

namespace {

// Built on first use. Classes register from static initializers in other source files, whose order
// is not fixed, so a plain global map might not be constructed yet. The identifier and root lists
// below follow the same pattern.
std::map<String, const TClassInfo*>& classRegistry() {
    static std::map<String, const TClassInfo*> registry;
    return registry;
}

std::map<String, long long>& identRegistry() {
    static std::map<String, long long> registry;
    return registry;
}

// The top-level components in the order they were registered. The list does not own them; each one
// takes itself off in its destructor.
std::vector<TComponent*>& globalRoots() {
    static std::vector<TComponent*> roots;
    return roots;
}

}  // namespace

// Keeps the address of the information, which must therefore live as long as the program. Keys are
// upper-cased to make lookups ignore case, and a second class of the same name replaces the first.
// The result exists so that a static constant can be initialized by the call.
bool RegisterClass(const TClassInfo& info) {
    classRegistry()[AsciiUpper(info.name)] = &info;
    return true;
}

const TClassInfo* FindClass(const String& name) {
    auto it = classRegistry().find(AsciiUpper(name));
    return it == classRegistry().end() ? nullptr : it->second;
}

bool RegisterIntegerIdent(const String& ident, long long value) {
    identRegistry()[AsciiUpper(ident)] = value;
    return true;
}

// Leaves value untouched when the identifier is unknown, so callers must test the result first.
bool IdentToInt(const String& ident, long long& value) {
    auto it = identRegistry().find(AsciiUpper(ident));
    if (it == identRegistry().end()) return false;
    value = it->second;
    return true;
}

std::function<void(const std::exception&)> ApplicationHandleException;

// Runs an event handler. Until the hook is set, exceptions travel on to the caller; afterwards
// those derived from std::exception go to the hook and end here, while others still pass through.
void CallGuarded(const std::function<void()>& handler) {
    if (!ApplicationHandleException) {
        handler();
        return;
    }
    try {
        handler();
    } catch (const std::exception& e) {
        ApplicationHandleException(e);
    }
}

// ---- objects ------------------------------------------------------------------

const TClassInfo& TObject::StaticClassInfo() {
    // Filled in by hand because the root class has no ancestor to name to ClassBuilder; the walks
    // along the parent chain end here.
    static const TClassInfo info = [] {
        TClassInfo i;
        i.name = "TObject";
        return i;
    }();
    return info;
}

const TClassInfo& TPersistent::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TPersistent, TObject>("TPersistent").build();
    return info;
}

// ---- TStrings -------------------------------------------------------------------

const TClassInfo& TStrings::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TStrings, TPersistent>("TStrings")
            .custom("Strings",
                    [](TStrings* self, const TLayoutValue& v, TReader& r) {
                        if (v.kind != TLayoutValue::List) r.Error("Invalid property value: list expected");
                        // The list is converted completely before it replaces the old one, so a
                        // wrong element raises an error and leaves the old lines in place.
                        // OnChange then runs once, not once for each line.
                        std::vector<String> lines;
                        for (const TLayoutValue& e : v.list) lines.push_back(detail::LayoutString(e, r));
                        self->lines_ = std::move(lines);
                        self->Changed();
                    })
            .build();
    return info;
}

const String& TStrings::operator[](int i) const {
    if (i < 0 || i >= Count()) throw EInvalidOperation("List index out of bounds (" + std::to_string(i) + ")");
    return lines_[i];
}

String& TStrings::operator[](int i) {
    if (i < 0 || i >= Count()) throw EInvalidOperation("List index out of bounds (" + std::to_string(i) + ")");
    return lines_[i];
}

void TStrings::Add(const String& s) {
    lines_.push_back(s);
    Changed();
}

void TStrings::Insert(int index, const String& s) {
    // An index equal to the count is allowed and appends; Delete below has no such case.
    if (index < 0 || index > Count())
        throw EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
    lines_.insert(lines_.begin() + index, s);
    Changed();
}

void TStrings::Delete(int index) {
    if (index < 0 || index >= Count())
        throw EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
    lines_.erase(lines_.begin() + index);
    Changed();
}

void TStrings::Clear() {
    // Clearing an empty list changes nothing and so sends no notification.
    if (lines_.empty()) return;
    lines_.clear();
    Changed();
}

// Finds the first line that is equal apart from letter case, or gives -1.
int TStrings::IndexOf(const String& s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(lines_[i], s)) return i;
    return -1;
}

// Ends each line with CR LF, the last one too: the lines a and b give "a\r\nb\r\n", and an empty
// list gives an empty string.
String TStrings::Text() const {
    String out;
    for (const String& l : lines_) out += l + "\r\n";
    return out;
}

// Accepts CR, LF and CR LF as line ends, even mixed. "a\r\n\r\nb" gives the three lines a, an
// empty one and b.
void TStrings::SetText(const String& text) {
    std::vector<String> lines;
    String cur;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            // Steps over the LF of a CR LF pair, which would otherwise count as a second line end
            // and add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // Only an unfinished last line is added here. A text that ends with a line end gets no extra
    // empty line, so the output of Text reads back as the same lines.
    if (!cur.empty()) lines.push_back(cur);
    lines_ = std::move(lines);
    Changed();
}

// Copies the lines only; the OnChange handler of each list stays its own.
void TStrings::Assign(const TStrings& other) {
    if (&other == this) return;
    lines_ = other.lines_;
    Changed();
}

void TStrings::Changed() {
    if (OnChange) OnChange(this);
}

// ---- TComponent -----------------------------------------------------------------

const TClassInfo& TComponent::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TComponent, TPersistent>("TComponent").prop("Tag", &TComponent::SetTagValue).build();
    return info;
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

// Deletes the owned components from the newest to the oldest, then leaves the owner's list, so a
// component deleted directly is not deleted again by its owner.
TComponent::~TComponent() {
    state_ |= csDestroying;
    auto& roots = globalRoots();
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    // The list is tested afresh each round because deleting one component may remove others from
    // it.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Taken off the list and cut from its owner before the delete; otherwise its destructor
        // would call RemoveComponent on the list being emptied here.
        components_.pop_back();
        last->owner_ = nullptr;
        delete last;  // owned
    }
    if (owner_) owner_->RemoveComponent(this);
}

// Keeps non-empty names unique among the owner's components, ignoring case. Changing only the case
// of a component's own name is allowed, since the one found is then the component itself.
void TComponent::SetName(const String& name) {
    if (name == name_) return;
    if (!name.empty() && owner_) {
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this) throw EInvalidOperation("A component named " + name + " already exists");
    }
    name_ = name;
}

// Looks only at directly owned components. The empty name is refused first, because it would match
// the first unnamed component.
TComponent* TComponent::FindComponent(const String& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}

// Takes the component from its former owner first, so it never stands in two lists. Inserting it
// again under the same owner only moves it to the end.
void TComponent::InsertComponent(TComponent* component) {
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) {
        components_.erase(it);
        component->owner_ = nullptr;
    }
}

// Does nothing here, so the layout reader can call it for components that have no use for a
// parent.
void TComponent::SetParentComponent(TComponent*) {}

// Ends the loading state that the reader set. An override that leaves out this call would keep the
// component marked as loading.
void TComponent::Loaded() { state_ &= ~csLoading; }

void TComponent::SetState(unsigned flags, bool on) {
    if (on) state_ |= flags;
    else state_ &= ~flags;
}

// ---- TDataModule ----------------------------------------------------------------

const TClassInfo& TDataModule::StaticClassInfo() {
    // Design-time placement of the module is stored but has no meaning at run time.
    static const TClassInfo info = ClassBuilder<TDataModule, TComponent>("TDataModule")
                                       .ignored({"Left", "Top", "Width", "Height", "OldCreateOrder"})
                                       .event("OnCreate", &TDataModule::OnCreate)
                                       .event("OnDestroy", &TDataModule::OnDestroy)
                                       .build();
    return info;
}

void TDataModule::AfterConstruction() {
    // A failing handler is reported through the hook, if one is set, and does not break off the
    // construction.
    if (OnCreate) CallGuarded([this] { OnCreate(this); });
}

// ---- streaming --------------------------------------------------------------------

std::string LoadStoredFile(const String& path) {
    // Reads from the resources compiled into the program, not from the disk. The bytes are
    // returned by length, so zero bytes inside them survive.
    QFile file(QString::fromUtf8(":/forms/" + path));
    if (!file.open(QIODevice::ReadOnly)) throw EReadError("Stored file '" + path + "' not found");
    QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::vector<String> StoredFiles() {
    std::vector<String> paths;
    // The prefix is cut off each path: ":/forms/A.dfm" becomes "A.dfm", the form that
    // LoadStoredFile takes.
    const QString root = QStringLiteral(":/forms/");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) paths.push_back(it.next().mid(root.size()).toStdString());
    // The directory iterator promises no order; sorting gives the same sequence in each run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<String> StoredLayoutFiles() {
    // Takes the .dfm files in any letter case. The length test keeps the substring start in range
    // and drops a file named only ".dfm".
    std::vector<String> layouts;
    for (const String& p : StoredFiles())
        if (p.size() > 4 && SameText(p.substr(p.size() - 4), ".dfm")) layouts.push_back(p);
    return layouts;
}

// The same stored text always gives the same tree.
const TLayoutNode& StoredLayout(const String& path) {
    // Each layout is parsed once and kept for the whole run. Map entries do not move when others
    // are added, so returned references stay valid. If loading or parsing throws, nothing is
    // stored and the next call tries again.
    static std::map<String, TLayoutNode> parsed;
    auto it = parsed.find(path);
    if (it == parsed.end()) it = parsed.emplace(path, ParseLayout(LoadStoredFile(path), path)).first;
    return it->second;
}

namespace {

std::vector<TIdleWarmUp>& idleWarmUps() {
    static std::vector<TIdleWarmUp> tasks;
    return tasks;
}

}  // namespace

void RegisterIdleWarmUp(TIdleWarmUp task) { idleWarmUps().push_back(std::move(task)); }

// Turns a list of paths into a task that can be interrupted. The list is fetched at the first run,
// not at registration, which may happen during static initialization. The position is kept inside
// the task, so after a false result the next run goes on with the path that was not reached.
void RegisterIdleWarmUpOver(std::function<std::vector<String>()> list, std::function<void(const String&)> step) {
    RegisterIdleWarmUp([list = std::move(list), step = std::move(step), paths = std::optional<std::vector<String>>(),
                        next = std::size_t{0}](std::chrono::steady_clock::time_point deadline) mutable {
        if (!paths) paths = list();
        for (; next < paths->size(); ++next) {
            if (!IdleTimeLeft(deadline)) return false;
            // A path that fails is skipped and the position still advances, so one bad file
            // neither stops the rest nor is tried again here.
            try {
                step((*paths)[next]);
            } catch (const std::exception&) {
            }
        }
        return true;
    });
}

namespace {

// The stored layouts parsed ahead.
[[maybe_unused]] const bool layoutWarmUpRegistered = [] {
    // Fills the cache of StoredLayout during idle time; opening a window later finds its layout
    // already parsed. A layout that fails here reports its error when it is really needed.
    RegisterIdleWarmUpOver(StoredLayoutFiles, [](const String& path) { StoredLayout(path); });
    return true;
}();

}  // namespace

// True only if a whole step of the given length still fits: with 4 ms left and a step of 5 ms it
// is false.
bool IdleTimeLeft(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds step) {
    return std::chrono::steady_clock::now() + step < deadline;
}

void RunIdleWarmUps(std::chrono::steady_clock::time_point deadline) {
    auto& tasks = idleWarmUps();
    // A finished task returns true and is erased, which already yields the next position; an
    // unfinished one stays for a later call. A task must not register another while it runs, since
    // growing the vector would invalidate the iterator.
    for (auto it = tasks.begin(); it != tasks.end() && IdleTimeLeft(deadline);)
        it = (*it)(deadline) ? tasks.erase(it) : std::next(it);
}

// Searches from the newest to the oldest, so among roots of the same name the one registered last
// is found.
TComponent* FindGlobalComponent(const String& name) {
    auto& roots = globalRoots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (SameText((*it)->Name(), name)) return *it;
    return nullptr;
}

namespace detail {

// Accepts a number or a registered identifier. Error always throws, which is why the paths that
// end in it return nothing.
int LayoutInt(const TLayoutValue& v, TReader& r) {
    if (v.kind == TLayoutValue::Integer) return static_cast<int>(v.integer);
    if (v.kind == TLayoutValue::Ident) {
        long long value;
        if (IdentToInt(v.text, value)) return static_cast<int>(value);
        r.Error("Invalid property value '" + v.text + "'");
    }
    r.Error("Invalid property value: integer expected");
}

// Only the words True and False count, in any letter case; the numbers 1 and 0 are refused.
bool LayoutBool(const TLayoutValue& v, TReader& r) {
    if (v.kind == TLayoutValue::Ident) {
        if (SameText(v.text, "True")) return true;
        if (SameText(v.text, "False")) return false;
    }
    r.Error("Invalid property value: True or False expected");
}

// Whole numbers are accepted too, as a layout may write 2 where a fraction is possible.
double LayoutFloat(const TLayoutValue& v, TReader& r) {
    if (v.kind == TLayoutValue::Float) return v.number;
    if (v.kind == TLayoutValue::Integer) return static_cast<double>(v.integer);
    r.Error("Invalid property value: number expected");
}

String LayoutString(const TLayoutValue& v, TReader& r) {
    if (v.kind == TLayoutValue::Str) return v.text;
    r.Error("Invalid property value: string expected");
}

String LayoutIdent(const TLayoutValue& v, TReader& r) {
    if (v.kind == TLayoutValue::Ident) return v.text;
    r.Error("Invalid property value: identifier expected");
}

}  // namespace detail

TReader::TReader(TComponent* root) : root_(root) {}

// Puts the source and the line being read before the message, as in "A.dfm(12): text". The methods
// below keep line_ current for this.
void TReader::Error(const String& what) const {
    throw EReadError(source_ + "(" + std::to_string(line_) + "): " + what);
}

void TReader::Apply(const TLayoutNode& node, const String& source) {
    source_ = source;
    line_ = node.line;
    // The layout may name the root's class or any of its ancestors, because inherited layouts are
    // applied to the same root; one without a class name fits any root.
    bool fits = node.className.empty();
    for (const TClassInfo* c = &root_->ClassType(); c && !fits; c = c->parent) fits = SameText(c->name, node.className);
    if (!fits) Error("Layout is for class " + node.className + ", not " + root_->ClassName());
    if (!node.name.empty() && !SameText(node.name, root_->Name())) {
        // A second instance of a window gets a unique name among its owner's components.
        String name = node.name;
        TComponent* owner = root_->Owner();
        // Tries numbered names until one is free or already belongs to the root. If the owner has
        // a Form1 and a Form1_1, the new root becomes Form1_2. Without an owner the name is taken
        // as it is.
        for (int n = 1; owner && owner->FindComponent(name) && owner->FindComponent(name) != root_; ++n)
            name = node.name + "_" + std::to_string(n);
        root_->SetName(name);
    }
    root_->SetState(csLoading, true);
    // Apply runs once for each layout of the class chain, so the test keeps the root from being
    // listed, and later told Loaded, twice.
    if (std::find(loaded_.begin(), loaded_.end(), root_) == loaded_.end()) loaded_.push_back(root_);
    ApplyNode(root_, node);
}

// Sets the component's own properties, then handles the children one by one, each with everything
// below it before the next.
void TReader::ApplyNode(TComponent* component, const TLayoutNode& node) {
    for (const TLayoutProperty& p : node.properties) ApplyProperty(component, p);
    for (const TLayoutNode& child : node.children) {
        line_ = child.line;
        TComponent* c = nullptr;
        if (child.inherited) {
            // An inherited node creates nothing; it changes a component that an ancestor's layout
            // has made, so that layout must have been applied before.
            c = root_->FindComponent(child.name);
            if (!c) Error("Ancestor for '" + child.name + "' not found");
        } else {
            const TClassInfo* info = FindClass(child.className);
            if (!info || !info->create) Error("Class " + child.className + " not found");
            if (root_->FindComponent(child.name)) Error("A component named " + child.name + " already exists");
            // The root owns every component, however deeply nested, so names must be unique across
            // the whole layout. The nesting itself is passed on through SetParentComponent.
            c = info->create(root_);
            // Marked as loading before it gets its name, parent and properties, so its setters can
            // tell that it is still incomplete.
            c->SetState(csLoading, true);
            c->SetName(child.name);
            // A class without a field of this name is fine: the component is then reachable only
            // through its owner. A field of another type is an error.
            if (const TFieldInfo* f = root_->ClassType().FindField(child.name))
                if (!f->assign(root_, c))
                    Error("Field " + root_->ClassName() + "." + child.name + " does not hold a " + child.className);
            c->SetParentComponent(component);
        }
        if (std::find(loaded_.begin(), loaded_.end(), c) == loaded_.end()) loaded_.push_back(c);
        ApplyNode(c, child);
    }
}

// Follows a dotted name object by object. For "Font.Height" the first round gets the object behind
// Font, and the second sets Height on it.
void TReader::ApplyProperty(TPersistent* target, const TLayoutProperty& property) {
    line_ = property.line;
    String path = property.name;
    TPersistent* object = target;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        String part = path.substr(start, dot == String::npos ? String::npos : dot - start);
        const TPropertyInfo* info = object->ClassType().FindProperty(part);
        if (!info) Error("Property " + path + " does not exist in " + object->ClassName());
        if (dot == String::npos) {
            if (!info->set) Error("Property " + path + " cannot be set to a value");
            try {
                info->set(object, property.value, *this);
            } catch (const EReadError&) {
                throw;
            } catch (const Exception& e) {
                Error("Error reading " + path + ": " + e.Message());
            }
            return;
        }
        if (!info->object) Error("Property " + part + " has no sub-properties");
        object = info->object(object);
        if (!object) Error("Property " + part + " holds no object");
        start = dot + 1;
    }
}

// Postpones a reference to a component that may not have been created yet. The line is kept so
// that a failure can still point to where the reference stands.
void TReader::AddFixup(const String& reference, std::function<void(TComponent*)> set) {
    fixups_.push_back({reference, std::move(set), line_});
}

// Handlers are looked up in the root's class, not in that of the component with the event.
// Comparing the types here reports a handler with the wrong parameters as a layout error before it
// is bound.
std::any TReader::BindMethod(const String& handler, std::type_index type, const String& property) {
    const TMethodInfo* m = root_->ClassType().FindMethod(handler);
    if (!m) Error("Method '" + handler + "' not found in class '" + root_->ClassName() + "'");
    if (m->type != type)
        Error("Method '" + handler + "' of class '" + root_->ClassName() + "' does not fit event " + property);
    return m->bind(root_);
}

void TReader::ResolveFixups() {
    // The list is moved out first, so a setter that adds another reference does not change the
    // vector being walked.
    std::vector<Fixup> pending = std::move(fixups_);
    fixups_.clear();
    for (Fixup& f : pending) {
        line_ = f.line;
        TComponent* target = nullptr;
        size_t dot = f.reference.find('.');
        if (dot == String::npos) {
            // A plain name means the root itself, then one of its components, then another
            // top-level component; the nearest match wins.
            target = SameText(f.reference, root_->Name()) ? root_ : root_->FindComponent(f.reference);
            if (!target) target = FindGlobalComponent(f.reference);
        } else if (TComponent* module = FindGlobalComponent(f.reference.substr(0, dot))) {
            // A name such as "Module1.Query1" is split at the first dot into a top-level component
            // and one it owns, so that module must have been registered before.
            target = module->FindComponent(f.reference.substr(dot + 1));
        }
        if (!target) Error("Component '" + f.reference + "' not found");
        f.set(target);
    }
}

void TReader::Finish() {
    // References come before the Loaded calls, so components find them set when they finish
    // loading.
    ResolveFixups();
    // The root last: its components are complete when it sees itself loaded.
    for (TComponent* c : loaded_)
        if (c != root_) c->Loaded();
    root_->Loaded();
    loaded_.clear();
}

namespace {

// Registering twice leaves a single entry, and the original place in the order is kept.
void registerRoot(TComponent* instance) {
    auto& roots = globalRoots();
    if (std::find(roots.begin(), roots.end(), instance) == roots.end()) roots.push_back(instance);
}

}  // namespace

// Builds a component from the stored layouts of its class and ancestors. One reader serves them
// all, so references are resolved and Loaded is called only after the last layout.
void InitInheritedComponent(TComponent* instance) {
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* c = &instance->ClassType(); c; c = c->parent)
        if (!c->layout.empty()) chain.push_back(c);
    TReader reader(instance);
    // The chain was collected from the derived class upwards and is applied in reverse: the
    // ancestor's components must exist before a derived layout can change them as inherited nodes.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        reader.Apply(StoredLayout((*it)->layout), (*it)->layout);
    }
    // Registered before Finish, so that a reference qualified with the root's own name can be
    // resolved.
    registerRoot(instance);
    reader.Finish();
}

// Applies just the given text, parsed anew on each call; the layouts of the class chain are not
// read.
void ApplyLayoutText(TComponent* instance, const String& text, const String& source) {
    TReader reader(instance);
    reader.Apply(ParseLayout(text, source), source);
    registerRoot(instance);
    reader.Finish();
}
