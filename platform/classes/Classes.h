// Objects, components, class information and the streaming of stored layouts.
//
// Every streamable class carries a TClassInfo: its name, its base, how to
// create it, its stored layout (if it is a form or data module), its
// properties (name -> setter from a layout value), its published methods
// (handlers that layouts bind events to by name) and its published fields
// (component pointers set from the layout by component name).
//
// A class declares its layout properties with a ClassBuilder: simple
// properties, enumerations and sets (shared identifier tables, TIdentTable,
// sit beside their types: AlignIdents in controls/Controls.h ...), events
// (members or setters), references, sub-objects, collections of items and
// ignored design-time settings. The notation itself is parsed in Layout.h.
#pragma once

#include "platform/classes/Layout.h"
#include "platform/text/SysUtils.h"

#include <any>
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

class TObject;
class TPersistent;
class TComponent;
class TReader;
struct TClassInfo;

// ---- events -------------------------------------------------------------

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16,
                      ssMiddle = 32, ssDouble = 64;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// ---- class information ----------------------------------------------------

struct TPropertyInfo {
    String name;
    // Applies a layout value; empty for a property that only leads to a sub-object.
    std::function<void(TPersistent* self, const TLayoutValue& value, TReader& reader)> set;
    // For a property holding a persistent sub-object (Font, Picture, Items ...).
    std::function<TPersistent*(TPersistent* self)> object;
};

struct TMethodInfo {
    String name;
    std::type_index type;  // the event type (std::function<...>) this method fits
    std::function<std::any(TObject* self)> bind;
};

struct TFieldInfo {
    String name;
    // Stores the component in the field; false when the component is of the wrong class.
    std::function<bool(TObject* self, TComponent* component)> assign;
};

struct TClassInfo {
    String name;
    const TClassInfo* parent = nullptr;
    std::function<TComponent*(TComponent* owner)> create;  // empty: not creatable from a layout
    String layout;                                          // stored layout under forms/, or empty
    std::vector<TPropertyInfo> properties;
    std::vector<TMethodInfo> methods;
    std::vector<TFieldInfo> fields;

    // Case-insensitive look-ups; each starts at this class and goes up to its bases.
    const TPropertyInfo* FindProperty(const String& name) const;
    const TMethodInfo* FindMethod(const String& name) const;
    const TFieldInfo* FindField(const String& name) const;
    bool InheritsFrom(const TClassInfo& other) const;
};

// The class registry: layouts create components by class name through it.
bool RegisterClass(const TClassInfo& info);
const TClassInfo* FindClass(const String& name);

// The identifiers of an enumeration or a set as layouts write them. A table
// that several classes read (alignments, border styles, bevels, edges) is
// declared once as a constexpr TIdentTable beside its type and handed to
// ClassBuilder::enumeration or ::set.
template <class E, std::size_t N>
using TIdentTable = std::array<std::pair<const char*, E>, N>;

// Names that integer properties accept in layouts (clWhite, crHandPoint ...).
bool RegisterIntegerIdent(const String& ident, long long value);
bool IdentToInt(const String& ident, long long& value);

#define DECLARE_CLASS_INFO()                       \
public:                                            \
    static const TClassInfo& StaticClassInfo();    \
    const TClassInfo& ClassType() const override { return StaticClassInfo(); }

// ---- objects --------------------------------------------------------------

class TObject {
public:
    virtual ~TObject() = default;
    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo& ClassType() const { return StaticClassInfo(); }
    const String& ClassName() const { return ClassType().name; }
};

class TPersistent : public TObject {
    DECLARE_CLASS_INFO()
};

// A list of text lines. Text joins the lines with CR LF.
class TStrings : public TPersistent {
    DECLARE_CLASS_INFO()
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    const String& operator[](int i) const;
    String& operator[](int i);
    void Add(const String& s);
    void Insert(int index, const String& s);
    void Delete(int index);
    void Clear();
    int IndexOf(const String& s) const;
    String Text() const;
    void SetText(const String& text);  // splits at CR LF, LF or CR
    void Assign(const TStrings& other);
    const std::vector<String>& Lines() const { return lines_; }

    TNotifyEvent OnChange;

private:
    void Changed();
    std::vector<String> lines_;
};

// csDesigning: the component is being edited in a designer (never so in the program itself).
enum TComponentStateFlag : unsigned { csLoading = 1, csDestroying = 2, csReading = 4, csDesigning = 8 };

class TComponent : public TPersistent {
    DECLARE_CLASS_INFO()
public:
    explicit TComponent(TComponent* AOwner);
    // Frees the owned components, last to first.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const String& Name() const { return name_; }
    void SetName(const String& name);
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    // Case-insensitive, among the owned components.
    TComponent* FindComponent(const String& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    unsigned ComponentState() const { return state_; }
    int Tag = 0;
    void SetTagValue(int value) { Tag = value; }

    // Where a layout nests this component inside another one (a control in a
    // panel, a menu item in a menu). Default: nothing.
    virtual void SetParentComponent(TComponent* parent);
    // After a layout has been applied and its references resolved.
    virtual void Loaded();
    // Runs after a component and its layout are complete (forms run OnCreate here).
    virtual void AfterConstruction() {}

protected:
    void SetState(unsigned flags, bool on);

private:
    TComponent* owner_ = nullptr;
    String name_;
    std::vector<TComponent*> components_;
    unsigned state_ = 0;
    friend class TReader;
};

// A component with a stored layout of its own and no window.
class TDataModule : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
    void AfterConstruction() override;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
};

// Shows an error that no code of the program caught. The application object
// installs its exception box here; without one the error is rethrown.
extern std::function<void(const std::exception&)> ApplicationHandleException;
// Runs a handler so that an error leaving it goes to ApplicationHandleException.
void CallGuarded(const std::function<void()>& handler);

// ---- streaming --------------------------------------------------------------

// Reads a file stored with the executable (under forms/), e.g. "pictures/top.bmp".
// Raises EReadError when it is not there.
std::string LoadStoredFile(const String& path);
// The paths of every stored file, e.g. "Welcome.dfm", "pictures/top.bmp".
std::vector<String> StoredFiles();
// The stored layouts among them ("*.dfm").
std::vector<String> StoredLayoutFiles();
// A stored layout, parsed once (raises EReadError as ParseLayout does).
const TLayoutNode& StoredLayout(const String& path);

// Work that only makes later steps quicker (caches filled ahead), done while
// the program's own thread waits idle (Sleep). A task returns true when it is
// done; false leaves it for the next idle wait. It looks at the deadline and
// stops in good time.
using TIdleWarmUp = std::function<bool(std::chrono::steady_clock::time_point deadline)>;
void RegisterIdleWarmUp(TIdleWarmUp task);
// Runs the warm-ups not yet done, in registration order, while time is left
// before the deadline; returns at once when none is left.
void RunIdleWarmUps(std::chrono::steady_clock::time_point deadline);
// Whether a warm-up step that takes about `step` still fits before the deadline.
bool IdleTimeLeft(std::chrono::steady_clock::time_point deadline,
                  std::chrono::milliseconds step = std::chrono::milliseconds(20));
// Registers a warm-up that runs `step` on each path of `list()` (listed at its
// first run) while time is left; a step that fails is skipped, since the real
// use of that path reports the error.
void RegisterIdleWarmUpOver(std::function<std::vector<String>()> list, std::function<void(const String&)> step);

// Root components whose layouts were loaded (forms, data modules); layouts
// name their components as "Root.Component".
TComponent* FindGlobalComponent(const String& name);

// Applies layouts to a component. Property setters use it to resolve
// references and handlers.
class TReader {
public:
    explicit TReader(TComponent* root);
    TComponent* Root() const { return root_; }

    // Applies one parsed layout to the root: inherited nodes change components
    // that already exist, object nodes create new ones.
    void Apply(const TLayoutNode& node, const String& source);
    // Resolves the references of every layout applied, then runs Loaded on
    // the components, the root last.
    void Finish();

    // A component reference ("Name" in the root, or "Root.Name"): resolved once
    // the layout has been applied. A reference that stays unresolved is an error.
    void AddFixup(const String& reference, std::function<void(TComponent*)> set);
    // The root's published method of that name bound to the root, as the
    // event type. Raises EReadError naming the handler and the class when the
    // root's class does not publish it or it has the wrong kind.
    std::any BindMethod(const String& handler, std::type_index type, const String& property);
    [[noreturn]] void Error(const String& what) const;
    // Sets one property of an object, dotted paths (Title.Caption) included,
    // through the object's class information; an error names the property,
    // the class and the line. Collections apply their items' properties here.
    void ApplyProperty(TPersistent* target, const TLayoutProperty& property);

private:
    void ApplyNode(TComponent* component, const TLayoutNode& node);
    void ResolveFixups();

    TComponent* root_;
    String source_;
    int line_ = 0;
    struct Fixup {
        String reference;
        std::function<void(TComponent*)> set;
        int line;
    };
    std::vector<Fixup> fixups_;
    std::vector<TComponent*> loaded_;
};

// Applies the stored layouts of the instance's class chain, base first, to
// the instance, and registers it as a global root.
void InitInheritedComponent(TComponent* instance);
// Applies a layout given as text (tests and tools).
void ApplyLayoutText(TComponent* instance, const String& text, const String& source);

// Creates a component with its stored layout and runs AfterConstruction.
template <class T>
T* CreateComponent(TComponent* owner) {
    T* instance = new T(owner);  // owned by `owner` from here on
    InitInheritedComponent(instance);
    instance->AfterConstruction();
    return instance;
}

// ---- building class information ---------------------------------------------

namespace detail {
int LayoutInt(const TLayoutValue& v, TReader& r);
bool LayoutBool(const TLayoutValue& v, TReader& r);
double LayoutFloat(const TLayoutValue& v, TReader& r);
String LayoutString(const TLayoutValue& v, TReader& r);
String LayoutIdent(const TLayoutValue& v, TReader& r);

template <class V>
std::decay_t<V> FromLayout(const TLayoutValue& v, TReader& r) {
    using D = std::decay_t<V>;
    if constexpr (std::is_same_v<D, bool>) return LayoutBool(v, r);
    else if constexpr (std::is_same_v<D, String>) return LayoutString(v, r);
    else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(LayoutFloat(v, r));
    else if constexpr (std::is_integral_v<D>) return static_cast<D>(LayoutInt(v, r));
    else static_assert(sizeof(D) == 0, "no layout conversion for this type");
}

// The handler a layout names for an event, bound to the root; nil (or '') gives none.
template <class E>
E LayoutEvent(const TLayoutValue& v, TReader& r, const String& property) {
    if (v.IsNil() || (v.kind == TLayoutValue::Str && v.text.empty())) return nullptr;
    String handler = LayoutIdent(v, r);
    return std::any_cast<E>(r.BindMethod(handler, std::type_index(typeid(E)), property));
}

template <class T, class R, class... A>
TMethodInfo MakeMethod(const String& name, R (T::*m)(A...)) {
    using E = std::function<void(A...)>;
    return TMethodInfo{name, std::type_index(typeid(E)), [m](TObject* self) -> std::any {
                           T* t = dynamic_cast<T*>(self);
                           return E([t, m](A... a) { (t->*m)(a...); });
                       }};
}
}  // namespace detail

template <class T, class Base>
class ClassBuilder {
public:
    explicit ClassBuilder(const char* name) {
        info_.name = name;
        if constexpr (!std::is_void_v<Base>) info_.parent = &Base::StaticClassInfo();
        if constexpr (std::is_constructible_v<T, TComponent*>)
            info_.create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    }
    ClassBuilder& layout(const char* file) { info_.layout = file; return *this; }

    // A simple property: the setter takes int, bool, double or String.
    template <class V>
    ClassBuilder& prop(const char* name, void (T::*setter)(V)) {
        info_.properties.push_back({name, [setter](TPersistent* self, const TLayoutValue& v, TReader& r) {
                                        (static_cast<T*>(self)->*setter)(detail::FromLayout<V>(v, r));
                                    }, {}});
        return *this;
    }
    // A property with its own conversion.
    ClassBuilder& custom(const char* name, std::function<void(T*, const TLayoutValue&, TReader&)> set) {
        info_.properties.push_back({name, [set](TPersistent* self, const TLayoutValue& v, TReader& r) {
                                        set(static_cast<T*>(self), v, r);
                                    }, {}});
        return *this;
    }
    // An enumeration stored by its identifiers: a list written in place, or a
    // shared table (TIdentTable) that several classes use.
    template <class E>
    ClassBuilder& enumeration(const char* name, void (T::*setter)(E),
                              std::initializer_list<std::pair<const char*, E>> names) {
        return enumerationOf(name, setter, std::vector<std::pair<String, E>>(names.begin(), names.end()));
    }
    template <class E, std::size_t N>
    ClassBuilder& enumeration(const char* name, void (T::*setter)(E), const TIdentTable<E, N>& names) {
        return enumerationOf(name, setter, std::vector<std::pair<String, E>>(names.begin(), names.end()));
    }
    // A set stored as [a, b]; the setter receives the or-ed bits.
    ClassBuilder& set(const char* name, void (T::*setter)(unsigned),
                      std::initializer_list<std::pair<const char*, unsigned>> names) {
        return setOf(name, setter, std::vector<std::pair<String, unsigned>>(names.begin(), names.end()));
    }
    template <std::size_t N>
    ClassBuilder& set(const char* name, void (T::*setter)(unsigned), const TIdentTable<unsigned, N>& names) {
        return setOf(name, setter, std::vector<std::pair<String, unsigned>>(names.begin(), names.end()));
    }
    // An event member bound by handler name; nil (or '') clears it.
    template <class E>
    ClassBuilder& event(const char* name, E T::*member) {
        String prop = name;
        return custom(name, [member, prop](T* self, const TLayoutValue& v, TReader& r) {
            self->*member = detail::LayoutEvent<E>(v, r, prop);
        });
    }
    // An event kept behind a setter (the component acts when it changes).
    template <class E>
    ClassBuilder& event(const char* name, void (T::*setter)(E)) {
        String prop = name;
        using D = std::decay_t<E>;
        return custom(name, [setter, prop](T* self, const TLayoutValue& v, TReader& r) {
            (self->*setter)(detail::LayoutEvent<D>(v, r, prop));
        });
    }
    // Design-time settings a layout may hold that mean nothing at run time
    // (a non-visual component's place, the designer's font metrics).
    ClassBuilder& ignored(std::initializer_list<const char*> names) {
        for (const char* n : names)
            info_.properties.push_back({n, [](TPersistent*, const TLayoutValue&, TReader&) {}, {}});
        return *this;
    }
    // A collection stored as < item ... end >: `clear` drops the old items,
    // `add` makes one more and returns it, and each item's properties are set
    // through the item's own class information (TReader::ApplyProperty);
    // `done` runs after the last item.
    template <class I>
    ClassBuilder& collection(const char* name, std::function<void(T*)> clear, std::function<I*(T*)> add,
                             std::function<void(T*)> done = {}) {
        return custom(name, [clear, add, done](T* self, const TLayoutValue& v, TReader& r) {
            if (v.kind != TLayoutValue::Collection) r.Error("Invalid property value: collection expected");
            clear(self);
            for (const TLayoutItem& item : v.items) {
                I* target = add(self);
                for (const TLayoutProperty& p : item.properties) r.ApplyProperty(target, p);
            }
            if (done) done(self);
        });
    }
    // A reference to another component, resolved after the load.
    template <class C>
    ClassBuilder& ref(const char* name, void (T::*setter)(C*)) {
        return custom(name, [setter](T* self, const TLayoutValue& v, TReader& r) {
            if (v.IsNil()) return (self->*setter)(nullptr);
            String target = detail::LayoutIdent(v, r);
            r.AddFixup(target, [self, setter, target, &r](TComponent* c) {
                C* typed = dynamic_cast<C*>(c);
                if (!typed) r.Error("'" + target + "' is not a " + C::StaticClassInfo().name);
                (self->*setter)(typed);
            });
        });
    }
    // A property holding a persistent sub-object (Font, Picture, Lines ...).
    template <class P>
    ClassBuilder& object(const char* name, P* (T::*getter)()) {
        info_.properties.push_back(
            {name, {}, [getter](TPersistent* self) -> TPersistent* { return (static_cast<T*>(self)->*getter)(); }});
        return *this;
    }
    // A published method (handler) that layouts bind to by name.
    template <class M>
    ClassBuilder& method(const char* name, M m) {
        info_.methods.push_back(detail::MakeMethod<T>(name, m));
        return *this;
    }
    // A published component field, set from the component of that name.
    template <class C>
    ClassBuilder& field(const char* name, C* T::*member) {
        info_.fields.push_back({name, [member](TObject* self, TComponent* c) {
                                    C* typed = dynamic_cast<C*>(c);
                                    if (!typed) return false;
                                    dynamic_cast<T*>(self)->*member = typed;
                                    return true;
                                }});
        return *this;
    }
    TClassInfo build() { return std::move(info_); }

private:
    template <class E>
    ClassBuilder& enumerationOf(const char* name, void (T::*setter)(E), std::vector<std::pair<String, E>> table) {
        return custom(name, [setter, table](T* self, const TLayoutValue& v, TReader& r) {
            String id = detail::LayoutIdent(v, r);
            for (auto& [n, e] : table)
                if (SameText(n, id)) return (self->*setter)(e);
            r.Error("Invalid property value '" + id + "'");
        });
    }
    ClassBuilder& setOf(const char* name, void (T::*setter)(unsigned), std::vector<std::pair<String, unsigned>> table) {
        return custom(name, [setter, table](T* self, const TLayoutValue& v, TReader& r) {
            if (v.kind != TLayoutValue::Set) r.Error("Invalid property value");
            unsigned bits = 0;
            for (const String& e : v.elements) {
                bool found = false;
                for (auto& [n, b] : table)
                    if (SameText(n, e)) { bits |= b; found = true; }
                if (!found) r.Error("Invalid property value '" + e + "'");
            }
            (self->*setter)(bits);
        });
    }

    TClassInfo info_;
};
