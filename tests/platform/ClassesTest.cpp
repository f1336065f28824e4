// Components, class information and the layout reader.
#include "platform/classes/Classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

enum TWidgetKind { wkSquare, wkRound };
// One bit each, so a set in a layout becomes the OR of its elements: [woLeft, woBold] is 1 | 4 =
// 5.
constexpr unsigned woLeft = 1, woRight = 2, woBold = 4;

// Counts live widgets through the constructor and destructor, which lets a test see that an owner
// really freed what it owned.
int widgetsAlive = 0;

// A component with one property of each kind the layout reader must convert: text, integer,
// enumeration, set, reference and events. The setters only store, so a test reads back exactly
// what the reader passed in.
class TStreamWidget : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TStreamWidget(TComponent* owner) : TComponent(owner) { ++widgetsAlive; }
    ~TStreamWidget() override { --widgetsAlive; }
    void SetCaption(const String& v) { Caption = v; }
    void SetCount(int v) { Count = v; }
    void SetKind(TWidgetKind v) { Kind = v; }
    void SetOptions(unsigned v) { Options = v; }
    void SetLink(TStreamWidget* v) { Link = v; }
    // Records the parent only. Ownership is separate and fixed by the constructor, so Parent and
    // Owner() can differ.
    void SetParentComponent(TComponent* parent) override { Parent = parent; }
    // Counted to show that loading a chain of several layouts still ends in a single call for each
    // component.
    void Loaded() override {
        TComponent::Loaded();
        LoadedCalls++;
    }

    String Caption;
    int Count = 0;
    TWidgetKind Kind = wkSquare;
    unsigned Options = 0;
    TStreamWidget* Link = nullptr;
    TComponent* Parent = nullptr;
    int LoadedCalls = 0;
    TNotifyEvent OnClick;
    TMouseMoveEvent OnMove;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The strings are the names layout text uses; a property left out here is reported as not
// existing.
const TClassInfo& TStreamWidget::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TStreamWidget, TComponent>("TStreamWidget")
                                       .prop("Caption", &TStreamWidget::SetCaption)
                                       .prop("Count", &TStreamWidget::SetCount)
                                       .enumeration("Kind", &TStreamWidget::SetKind,
                                                    {{"wkSquare", wkSquare}, {"wkRound", wkRound}})
                                       .set("Options", &TStreamWidget::SetOptions,
                                            {{"woLeft", woLeft}, {"woRight", woRight}, {"woBold", woBold}})
                                       .ref("Link", &TStreamWidget::SetLink)
                                       .event("OnClick", &TStreamWidget::OnClick)
                                       .event("OnMove", &TStreamWidget::OnMove)
                                       .build();
    return info;
}
// Runs during static initialisation, before any test, so that layout text can create the widget
// from its class name alone. A class name the reader does not know is a load error.
const bool widgetRegistered = RegisterClass(TStreamWidget::StaticClassInfo());

// Serves as the root of a layout. Its handlers only log to calls, which the derived class shares,
// so the order and the class of each handler that ran can be checked.
class TStreamBase : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TStreamBase(TComponent* owner) : TComponent(owner) {}
    void FormCreate(TObject*) { calls.push_back("base FormCreate"); }
    void ButtonClick(TObject*) { calls.push_back("base ButtonClick"); }
    void OtherClick(TObject*) { calls.push_back("base OtherClick"); }
    // Takes four arguments where the other handlers take one, so it fits OnMove and they do not.
    void WidgetMove(TObject*, TShiftState, int x, int y) {
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    // Filled in by the reader when a layout has a component of the same name, and null until then.
    // The root owns these components; the pointers do not.
    TStreamWidget* Button1 = nullptr;
    TStreamWidget* Button2 = nullptr;
    TNotifyEvent OnCreate;
    std::vector<String> calls;
};

// Ties the class to its stored layout and lists the handlers and fields that layout may refer to
// by name. A handler that is not listed cannot be bound, even though the method exists.
const TClassInfo& TStreamBase::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TStreamBase, TComponent>("TStreamBase")
                                       .layout("test/StreamBase.dfm")
                                       .event("OnCreate", &TStreamBase::OnCreate)
                                       .method("FormCreate", &TStreamBase::FormCreate)
                                       .method("ButtonClick", &TStreamBase::ButtonClick)
                                       .method("OtherClick", &TStreamBase::OtherClick)
                                       .method("WidgetMove", &TStreamBase::WidgetMove)
                                       .field("Button1", &TStreamBase::Button1)
                                       .field("Button2", &TStreamBase::Button2)
                                       .build();
    return info;
}

class TStreamDerived : public TStreamBase {
    DECLARE_CLASS_INFO()
public:
    explicit TStreamDerived(TComponent* owner) : TStreamBase(owner) {}
    // Not virtual: it replaces the base's handler because the class information below lists the
    // same name again, and the search starts at the class of the root.
    void ButtonClick(TObject*) { calls.push_back("derived ButtonClick"); }
    TStreamWidget* Extra = nullptr;
    TStreamWidget* Inner = nullptr;
};

// Lists only what is new or replaced. FormCreate and WidgetMove are still found through
// TStreamBase, given as the parent class.
const TClassInfo& TStreamDerived::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TStreamDerived, TStreamBase>("TStreamDerived")
                                       .layout("test/StreamDerived.dfm")
                                       .method("ButtonClick", &TStreamDerived::ButtonClick)
                                       .field("Extra", &TStreamDerived::Extra)
                                       .field("Inner", &TStreamDerived::Inner)
                                       .build();
    return info;
}

// Adds no handlers of its own; its layout binds an event to a name that neither this class nor its
// base lists.
class TStreamBadHandler : public TStreamBase {
    DECLARE_CLASS_INFO()
public:
    explicit TStreamBadHandler(TComponent* owner) : TStreamBase(owner) {}
};

const TClassInfo& TStreamBadHandler::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TStreamBadHandler, TStreamBase>("TStreamBadHandler")
                                       .layout("test/StreamBadHandler.dfm")
                                       .build();
    return info;
}

TEST(LayoutParser, readsEveryKindOfValue) {
    // In S a doubled quote stands for one quote, #13#10 adds the two characters by code, and +
    // continues the string on the next line, giving "it's", a line break and "xy".
    TLayoutNode n = ParseLayout(
        "object A: TA\n"
        "  I = -12\n  H = $FF\n  F = 1.5\n  S = 'it''s'#13#10'x' +\n    'y'\n  E = ''\n"
        "  Id = clWhite\n  Set = [a, b]\n  Empty = []\n  L = ( 'one' 'two' )\n"
        "  C = < item Name = 'n' Size = 10 end item end >\n  B = {0aFF}\n"
        "end\n",
        "t");
    // Properties are read by position below, so a wrong count has to stop the test before an index
    // runs out of range.
    ASSERT_EQ(n.properties.size(), 11u);
    auto& p = n.properties;
    EXPECT_EQ(p[0].value.integer, -12);
    EXPECT_EQ(p[1].value.integer, 255);
    EXPECT_DOUBLE_EQ(p[2].value.number, 1.5);
    EXPECT_EQ(p[3].value.text, "it's\r\nxy");
    EXPECT_EQ(p[4].value.kind, TLayoutValue::Str);
    EXPECT_EQ(p[4].value.text, "");
    EXPECT_EQ(p[5].value.kind, TLayoutValue::Ident);
    EXPECT_EQ(p[5].value.text, "clWhite");
    EXPECT_EQ(p[6].value.elements, (std::vector<String>{"a", "b"}));
    EXPECT_TRUE(p[7].value.elements.empty());
    ASSERT_EQ(p[8].value.list.size(), 2u);
    EXPECT_EQ(p[8].value.list[1].text, "two");
    ASSERT_EQ(p[9].value.items.size(), 2u);
    // Properties of an item keep their order too: Name is 0 and Size is 1. The second item has
    // none but still counts as an item.
    EXPECT_EQ(p[9].value.items[0].properties[1].value.integer, 10);
    EXPECT_TRUE(p[9].value.items[1].properties.empty());
    // Each pair of hex digits is one byte, in either case: 0a is 10 and FF is 255.
    EXPECT_EQ(p[10].value.text, String("\x0a\xff", 2));
    EXPECT_EQ(p[10].line, 13);
}

TEST(LayoutParser, countsLinesAndNamesTheSourceInErrors) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"object A: TA\n  X = 'open\nend\n", "f(2): unterminated string"},
        {"object A: TA\n  X = 1\n", "f(3): 'end' expected"},
        {"object A: TA\n  X 1\nend\n", "f(2): '=' expected"},
        {"thing A: TA\nend\n", "f(1): 'object' or 'inherited' expected"},
        {"object A: TA\nend\nobject B: TB\nend\n", "f(3): text after the final 'end'"},
    };
    for (const Case& c : cases) {
        try {
            ParseLayout(c.text, "f");
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// The mark belongs to each object by itself: C is new although its parent F is inherited. The text
// also ends without a line break, which must be accepted.
TEST(LayoutParser, nestsChildrenAndMarksInheritedOnes) {
    TLayoutNode n = ParseLayout("inherited F: TF\n inherited B: TB\n end\n object C: TC\n  object D: TD\n  end\n end\nend",
                                "t");
    EXPECT_TRUE(n.inherited);
    ASSERT_EQ(n.children.size(), 2u);
    EXPECT_TRUE(n.children[0].inherited);
    EXPECT_FALSE(n.children[1].inherited);
    ASSERT_EQ(n.children[1].children.size(), 1u);
    EXPECT_EQ(n.children[1].children[0].className, "TD");
}

class StreamingTest : public ::testing::Test {
protected:
    // Each test gets a fresh owner, which frees whatever CreateComponent made when the test is
    // over.
    TComponent owner{nullptr};
};

// CreateComponent applies the layout of TStreamBase first and that of TStreamDerived over it.
// Handler names are looked up on the finished class, so a binding can reach a derived handler.
TEST_F(StreamingTest, derivedLayoutAppliesOverBaseAndBindsOnTheDerivedClass) {
    auto* form = CreateComponent<TStreamDerived>(&owner);
    EXPECT_EQ(form->Name(), "StreamDerived");
    EXPECT_EQ(form->Tag, 7);
    ASSERT_NE(form->Button1, nullptr);
    EXPECT_EQ(form->Button1->Caption, "Base button");
    EXPECT_EQ(form->Button1->Count, 2);  // the derived layout's change wins

    form->Button1->OnClick(form->Button1);  // bound by name: the derived class's handler
    ASSERT_TRUE(form->OnCreate);
    form->OnCreate(form);  // not overridden: the base's handler
    // The arguments are sender, shift state, x and y, so 3 and 4 turn up in the log as "move 3,4".
    form->Button1->OnMove(form->Button1, 0, 3, 4);
    EXPECT_EQ(form->calls, (std::vector<String>{"derived ButtonClick", "base FormCreate", "move 3,4"}));

    EXPECT_FALSE(form->Button2->OnClick) << "a binding set to nil in the derived layout is removed";
}

TEST_F(StreamingTest, newComponentsGetFieldsParentsReferencesAndValues) {
    auto* form = CreateComponent<TStreamDerived>(&owner);
    ASSERT_NE(form->Extra, nullptr);
    ASSERT_NE(form->Inner, nullptr);
    EXPECT_EQ(form->Extra->Caption, "新文x");
    // A reference may point to a component from another layout of the chain: Button1 is a field of
    // the base class.
    EXPECT_EQ(form->Extra->Link, form->Button1);
    EXPECT_EQ(form->Extra->Parent, form);
    // Parent follows the nesting in the layout, so Inner sits in Extra, while both are owned by
    // the form.
    EXPECT_EQ(form->Inner->Parent, form->Extra);
    EXPECT_EQ(form->Inner->Owner(), form) << "every layout component is owned by the root";
    EXPECT_EQ(form->Inner->Kind, wkRound);
    EXPECT_EQ(form->Inner->Options, woLeft | woBold);
    EXPECT_EQ(form->Button1->LoadedCalls, 1) << "Loaded runs once after the whole chain";
    // Button1, Button2, Extra and Inner: a nested component counts as well, because the root owns
    // it directly.
    EXPECT_EQ(form->ComponentCount(), 4);
}

TEST_F(StreamingTest, bindingToAMissingHandlerNamesHandlerAndClass) {
    try {
        CreateComponent<TStreamBadHandler>(&owner);
        FAIL() << "expected a load error";
    } catch (const EReadError& e) {
        // Only the parts a reader of the error needs are checked: the handler, the class of the
        // root being loaded, and the file with its line. The wording around them may change.
        EXPECT_NE(e.Message().find("'NoSuchHandler'"), String::npos) << e.Message();
        EXPECT_NE(e.Message().find("'TStreamBadHandler'"), String::npos) << e.Message();
        EXPECT_NE(e.Message().find("StreamBadHandler.dfm(3)"), String::npos) << e.Message();
    }
}

// ButtonClick is a known handler but takes only a sender, while OnMove also passes the shift state
// and position. The mismatch has to be caught while loading, not when the event fires.
TEST_F(StreamingTest, bindingAHandlerOfTheWrongKindFails) {
    TStreamBase base(&owner);
    try {
        ApplyLayoutText(&base, "object X: TStreamBase\n object W: TStreamWidget\n  OnMove = ButtonClick\n end\nend",
                        "kind");
        FAIL() << "expected a load error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "kind(3): Method 'ButtonClick' of class 'TStreamBase' does not fit event OnMove");
    }
}

TEST_F(StreamingTest, layoutErrorsAreClear) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"object X: TStreamBase\n object W: TNoSuchClass\n end\nend", "e(2): Class TNoSuchClass not found"},
        {"object X: TStreamBase\n object W: TStreamWidget\n  Colour = 1\n end\nend",
         "e(3): Property Colour does not exist in TStreamWidget"},
        {"object X: TStreamBase\n object W: TStreamWidget\n  Count = 'x'\n end\nend",
         "e(3): Invalid property value: integer expected"},
        {"object X: TStreamBase\n object W: TStreamWidget\n  Kind = wkOval\n end\nend",
         "e(3): Invalid property value 'wkOval'"},
        {"object X: TStreamBase\n object W: TStreamWidget\n  Link = Nobody\n end\nend",
         "e(3): Component 'Nobody' not found"},
        {"object X: TStreamBase\n inherited W: TStreamWidget\n end\nend", "e(2): Ancestor for 'W' not found"},
        {"object X: TStreamBase\n object W: TStreamWidget\n end\n object w: TStreamWidget\n end\nend",
         "e(4): A component named w already exists"},
    };
    for (const Case& c : cases) {
        // A new root for each case: the texts all name their component W, so one left over from an
        // earlier case could cause a name clash instead of the expected error.
        TStreamBase base(&owner);
        try {
            ApplyLayoutText(&base, c.text, "e");
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// In a dotted reference the first part is the name of another root and the second a component in
// it. The module must be loaded first and still be alive when the form is read.
TEST_F(StreamingTest, referencesReachComponentsOfOtherRootsByTheirName) {
    TStreamBase module(&owner);
    ApplyLayoutText(&module, "object SharedModule: TStreamBase\n object Source: TStreamWidget\n end\nend", "m");
    TStreamBase form(&owner);
    ApplyLayoutText(&form, "object UserForm: TStreamBase\n object W: TStreamWidget\n  Link = SharedModule.Source\n end\nend",
                    "f");
    // Found although the layout spells it W: component names ignore case.
    auto* w = dynamic_cast<TStreamWidget*>(form.FindComponent("w"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Link, module.FindComponent("Source"));
}

// Both windows live under one owner, which cannot hold the same name twice, so the second gets a
// numbered suffix. The plain name keeps leading to the first.
TEST_F(StreamingTest, aSecondInstanceOfAWindowGetsAUniqueName) {
    auto* first = CreateComponent<TStreamDerived>(&owner);
    auto* second = CreateComponent<TStreamDerived>(&owner);
    EXPECT_EQ(first->Name(), "StreamDerived");
    EXPECT_EQ(second->Name(), "StreamDerived_1");
    EXPECT_EQ(FindGlobalComponent("StreamDerived"), first);
}

TEST(Components, ownerFreesOwnedComponentsAndFreedOnesLeaveTheirOwner) {
    // Compared with a starting count, so widgets that happen to be alive already do not matter.
    int before = widgetsAlive;
    {
        TComponent owner(nullptr);
        auto* a = new TStreamWidget(&owner);
        auto* b = new TStreamWidget(&owner);
        new TStreamWidget(a);  // owned by a, freed with it
        a->SetName("A");
        EXPECT_EQ(owner.FindComponent("a"), a);
        EXPECT_EQ(widgetsAlive, before + 3);
        delete b;  // leaves its owner
        // Only a is left: the third widget belongs to a and is not counted by the outer owner,
        // though it is still alive.
        EXPECT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(widgetsAlive, before + 2);
    }
    EXPECT_EQ(widgetsAlive, before);
}

TEST(Components, twoComponentsOfOneOwnerCannotShareAName) {
    TComponent owner(nullptr);
    auto* a = new TStreamWidget(&owner);
    auto* b = new TStreamWidget(&owner);
    a->SetName("Same");
    // The clash is found regardless of case, and the failed call leaves b usable: it can take
    // another name afterwards.
    EXPECT_THROW(b->SetName("SAME"), EInvalidOperation);
    EXPECT_NO_THROW(b->SetName("Other"));
}

TEST(Strings, textJoinsWithCrLfAndSplitsAnyLineEnd) {
    TStrings s;
    int changes = 0;
    s.OnChange = [&](TObject*) { ++changes; };
    // A CR LF pair ends one line, not two, so the four pieces are a, b, c and d. Text() then puts
    // CR LF after every line, the last included.
    s.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(s.Text(), "a\r\nb\r\nc\r\nd\r\n");
    s.Add("e");
    EXPECT_EQ(s.IndexOf("E"), 4);
    // One change for the whole SetText, however many lines it brings, and one for Add.
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(s[9], EInvalidOperation);
}

TEST(IdleWarmUps, runOnceEachWhileTimeIsLeftAndUnfinishedOnesComeBack) {
    using Clock = std::chrono::steady_clock;
    std::vector<String> log;
    int rounds = 0;
    // A warm-up returns true when it is finished and false to be called again. Both lambdas hold
    // references to locals of this test, so both must have finished before it ends.
    RegisterIdleWarmUp([&log](Clock::time_point) {
        log.push_back("once");
        return true;
    });
    RegisterIdleWarmUp([&log, &rounds](Clock::time_point) {
        log.push_back("round " + std::to_string(++rounds));
        return rounds == 2;
    });
    // No time left: nothing runs.
    RunIdleWarmUps(Clock::now());
    EXPECT_TRUE(log.empty());
    // After these calls "once" has run a single time and the other has returned false for round 1
    // and true for round 2. The last call finds both finished and adds nothing.
    RunIdleWarmUps(Clock::now() + std::chrono::hours(1));
    RunIdleWarmUps(Clock::now() + std::chrono::hours(1));
    RunIdleWarmUps(Clock::now() + std::chrono::hours(1));
    EXPECT_EQ(log, (std::vector<String>{"once", "round 1", "round 2"}));
}

TEST(IdleWarmUps, storedLayoutsParseOnceAndAMissingOneFailsEveryTime) {
    const TLayoutNode& first = StoredLayout("test/StreamBase.dfm");
    // Comparing addresses shows that the second call returns the node already parsed, and that the
    // first reference is still good.
    EXPECT_EQ(&StoredLayout("test/StreamBase.dfm"), &first);
    EXPECT_FALSE(first.className.empty());
    // Asked for twice, because a failed lookup must not leave behind an entry that a second call
    // would return as if it were a layout.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(StoredLayout("test/NoSuchLayout.dfm"), EReadError);
    auto layouts = StoredLayoutFiles();
    EXPECT_NE(std::find(layouts.begin(), layouts.end(), "test/StreamBase.dfm"), layouts.end());
    EXPECT_EQ(std::find(layouts.begin(), layouts.end(), "test/GraphicsTest2x2.bmp"), layouts.end());
}

}  // namespace
