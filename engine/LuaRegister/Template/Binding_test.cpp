#include <gmock/gmock.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Int64.h"

namespace {

using ::testing::HasSubstr;
using namespace LUA_REGISTER;

enum class Level : int32_t
{
    Low = 0,
    High = 2,
};

// Counts live objects of every test class, so garbage collection can be checked.
struct Counted
{
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

struct Plain;

struct Shape : Counted
{
    virtual ~Shape() = default;
    float size = 1.0f;
    int32_t count = 0;
    uint8_t small = 0;
    bool flag = false;
    Level level = Level::Low;
    ZELK::String name;
    ZELK::Vector3 position;
    ZELK::Color color;
    ZELK::StringVector tags;

    float scaled(float a, float b) const { return size * a + b; }
    virtual const char* kind() const { return "shape"; }
    Level getLevel() const { return level; }
    void setLevel(Level l) { level = l; }
    int32_t takeInt(int32_t v) { return count = v; }
    bool takeBool(bool v) { return flag = v; }
    ZELK::String echo(const ZELK::String& s) const { return s; }
    uint64_t big() const { return UINT64_MAX; }
    float plainX(const Plain* p) const;
};

struct Box : Shape
{
    const char* kind() const override { return "box"; }
    float volume() const { return size * size * size; }
};

// Several bases and a virtual base.
struct Named
{
    virtual ~Named() = default;
    std::string label = "named";
    std::string getLabel() const { return label; }
};
struct Root
{
    int32_t id = 7;
    int32_t getId() const { return id; }
};
struct Middle : virtual Root
{
    virtual ~Middle() = default;
    int32_t twice() const { return id * 2; }
};
struct Widget : Named, Middle, Counted
{
    int32_t extra = 3;
    int32_t sum(int32_t a) const { return a + extra + id; }
};

struct Plain : Counted
{
    float x = 0;
};

float Shape::plainX(const Plain* p) const
{
    return p->x;
}

float freeArea(Shape& s, float k)
{
    return s.size * k;
}

int registeredCount()
{
    return 5;
}

Shape* g_shape = nullptr;
Shape* theShape()
{
    return g_shape;
}
Shape* nullShape()
{
    return nullptr;
}
float sumPlain(const Plain& p, Plain* q)
{
    return p.x + (q ? q->x : 0);
}
std::shared_ptr<Shape> makeShared()
{
    return std::make_shared<Box>();
}
ZELK::Vector3 invalidVector()
{
    return ZELK::Vector3::INVALID;
}
ZELK::Vector3 echoVector(const ZELK::Vector3& v)
{
    return v;
}
ZELK::Quaternion echoQuaternion(ZELK::Quaternion q)
{
    return q;
}
ZELK::Color echoColor(ZELK::Color c)
{
    return c;
}
std::vector<int32_t> echoInts(const std::vector<int32_t>& v)
{
    return v;
}
std::vector<std::vector<ZELK::Color>> echoColors(std::vector<std::vector<ZELK::Color>> v)
{
    return v;
}
std::vector<Shape*> shapeList()
{
    return {g_shape, nullptr, g_shape};
}
struct ValuesTable
{
};

int throwsBadAlloc()
{
    throw std::bad_alloc();
}

void registerTestClasses(lua_State* L)
{
    createClassTable<Shape>("Shape", L)
        .addConstructor<>()
        .addMethod("scaled", &Shape::scaled)
        .addMethod("kind", &Shape::kind)
        .addMethod("getLevel", &Shape::getLevel)
        .addMethod("setLevel", &Shape::setLevel)
        .addMethod("takeInt", &Shape::takeInt)
        .addMethod("takeBool", &Shape::takeBool)
        .addMethod("echo", &Shape::echo)
        .addMethod("big", &Shape::big)
        .addMethod("area", &freeArea)
        .addMethod("plainX", &Shape::plainX)
        .addFunction("count", &registeredCount)
        .addFunction("the", &theShape)
        .addFunction("none", &nullShape)
        .addFunction("shared", &makeShared)
        .addFunction("list", &shapeList)
        .addField("size", &Shape::size)
        .addField("count", &Shape::count)
        .addField("small", &Shape::small)
        .addField("flag", &Shape::flag)
        .addField("level", &Shape::level)
        .addField("name", &Shape::name)
        .addField("position", &Shape::position)
        .addField("color", &Shape::color)
        .addField("tags", &Shape::tags);
    createClassTable<Box>("Box", L).inherit<Shape>("Shape").addConstructor<>().addMethod("volume",
                                                                                         &Box::volume);
    createClassTable<Named>("Named", L)
        .addMethod("getLabel", &Named::getLabel)
        .addField("label", &Named::label);
    createClassTable<Root>("Root", L).addMethod("getId", &Root::getId).addField("id", &Root::id);
    createClassTable<Middle>("Middle", L).inherit<Root>("Root");
    createClassTable<Widget>("Widget", L)
        .inherit<Named>("Named")
        .inherit<Middle>("Middle")
        .addConstructor<>()
        .addMethod("sum", &Widget::sum)
        .addMethod("twiceThroughWidget", static_cast<int32_t (Widget::*)() const>(&Middle::twice))
        .addMethod("labelThroughWidget", static_cast<std::string (Widget::*)() const>(&Named::getLabel));
    createClassTable<Plain>("Plain", L).addConstructor<>().addField("x", &Plain::x);
    lua_newtable(L);
    lua_setglobal(L, "Util");
    createClassTable<ValuesTable>("Util", L); // an existing table is kept
    createClassTable<ValuesTable>("Values", L)
        .addFunction("invalidVector", &invalidVector)
        .addFunction("echoVector", &echoVector)
        .addFunction("echoQuaternion", &echoQuaternion)
        .addFunction("echoColor", &echoColor)
        .addFunction("echoInts", &echoInts)
        .addFunction("echoColors", &echoColors)
        .addFunction("sumPlain", &sumPlain)
        .addFunction("throwsBadAlloc", &throwsBadAlloc);
}

struct Lua
{
    lua_State* L = luaL_newstate();
    Lua()
    {
        luaL_openlibs(L);
        registerInt64Metatables(L);
        registerTestClasses(L);
    }
    ~Lua()
    {
        lua_close(L);
        EXPECT_EQ(Counted::alive, 0) << "an object outlived its Lua state";
    }
    // Runs a chunk; an error fails the test.
    void run(const std::string& code)
    {
        ASSERT_EQ(luaL_dostring(L, code.c_str()), LUA_OK) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // Runs a chunk that must fail and gives its error text.
    std::string fail(const std::string& code)
    {
        const int status = luaL_dostring(L, code.c_str());
        EXPECT_NE(status, LUA_OK) << code;
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_settop(L, 0);
        return text;
    }
    // The value of a Lua expression as text (tostring of it, with math.type for numbers).
    std::string eval(const std::string& expr)
    {
        const std::string code = "local v = " + expr +
                                 "\nif math.type(v) then return math.type(v) .. ':' .. tostring(v) end"
                                 "\nreturn tostring(v)";
        EXPECT_EQ(luaL_dostring(L, code.c_str()), LUA_OK) << lua_tostring(L, -1);
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_settop(L, 0);
        return text;
    }
};

const char kNoClass[] = "\n no class at first argument. (forgot ':' expression ?)";

TEST(ClassTable, TablesHaveNameMetamethodsParentsAndConstructors)
{
    Lua lua;
    EXPECT_EQ(lua.eval("Shape.__name"), "Shape");
    EXPECT_EQ(lua.eval("Box.__parent0"), "Shape");
    EXPECT_EQ(lua.eval("Widget.__parent1"), "Middle");
    EXPECT_EQ(lua.eval("Shape.__index == Box.__index and Shape.__gc == Widget.__gc"), "true");
    EXPECT_EQ(lua.eval("getmetatable(Shape.new()) == Shape"), "true");
    EXPECT_EQ(lua.eval("Shape.new().__name"), "Shape");
    EXPECT_EQ(lua.eval("debug.getregistry().Shape"), "Shape");
    EXPECT_EQ(lua.eval("Util.__name"), "nil");
    lua.run("Blocked = 5");
    createClassTable<Plain>("Blocked", lua.L).addConstructor<>();
    EXPECT_EQ(lua.eval("Blocked"), "integer:5");
}

TEST(ClassTable, LookupFindsOwnThenParentsDepthFirst)
{
    Lua lua;
    lua.run("w = Widget.new()");
    EXPECT_EQ(lua.eval("w:getLabel()"), "named");  // parent 0
    EXPECT_EQ(lua.eval("w:getId()"), "integer:7"); // parent 1's parent, through a virtual base
    EXPECT_EQ(lua.eval("w.id"), "integer:7");      // a field of the virtual base
    EXPECT_EQ(lua.eval("w:sum(1)"), "integer:11");
    EXPECT_EQ(lua.eval("w:twiceThroughWidget()"), "integer:14"); // a member pointer with an offset
    EXPECT_EQ(lua.eval("w:labelThroughWidget()"), "named");
    lua.run("w.id = 9; w.label = 'x'");
    EXPECT_EQ(lua.eval("w:sum(0) .. w:getLabel()"), "12x");
    // A parent name that names no table is skipped.
    lua.run("Widget.__parent0 = 'Nothing'");
    EXPECT_EQ(lua.eval("w:getId()"), "integer:9");
    EXPECT_THAT(lua.fail("return w.missing"),
                HasSubstr("can't find 'missing' class variable. (forgot registering class variable ?)"));
    EXPECT_THAT(lua.fail("w.missing = 1"), HasSubstr("can't find 'missing' class variable."));
    lua.run("w.getId = 5"); // writing a method name is ignored
    EXPECT_EQ(lua.eval("w:getId()"), "integer:9");
}

TEST(ClassTable, PushedObjectsTakeTheirRunTimeClass)
{
    Lua lua;
    Box box;
    g_shape = &box;
    EXPECT_EQ(lua.eval("getmetatable(Shape.the()) == Box"), "true");
    EXPECT_EQ(lua.eval("Shape.the():volume()"), "float:1.0");
    EXPECT_EQ(lua.eval("Shape.the():kind()"), "box");
    EXPECT_EQ(lua.eval("Shape.the() == Shape.the()"), "false");
    EXPECT_EQ(lua.eval("Shape.none()"), "nil");
    g_shape = nullptr;
}

TEST(Proxies, EveryKindReleasesWhatItOwnsWhenCollected)
{
    Lua lua;
    lua.run("a = Shape.new(); b = Box.new(); w = Widget.new(); s = Shape.shared()");
    EXPECT_EQ(Counted::alive, 4);
    lua.run("a, b, w, s = nil; collectgarbage()");
    EXPECT_EQ(Counted::alive, 0);
    // A script calling "__gc" itself does not free twice, and the dead object is refused.
    lua.run("a = Shape.new(); Shape.__gc(a)");
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_THAT(lua.fail("return a:kind()"), HasSubstr(kNoClass));
    lua.run("a = nil; collectgarbage()");
    Box kept;
    g_shape = &kept;
    lua.run("p = Shape.the(); p = nil; collectgarbage()");
    EXPECT_EQ(Counted::alive, 1); // a pointer proxy never frees its object
    g_shape = nullptr;
}

TEST(Conversions, ObjectArgumentsAreCheckedByClass)
{
    Lua lua;
    lua.run("s = Shape.new(); p = Plain.new(); p.x = 2");
    EXPECT_THAT(lua.fail("return s.kind()"), HasSubstr(kNoClass));
    EXPECT_THAT(lua.fail("return Shape.kind(p)"), HasSubstr(kNoClass));         // another class
    EXPECT_THAT(lua.fail("return Shape.kind(io.stdout)"), HasSubstr(kNoClass)); // foreign userdata
    EXPECT_THAT(lua.fail("return Shape.kind(42)"), HasSubstr("stack traceback"));
    // A value proxy is a copy owned by Lua: taken by value, refused as a plain pointer elsewhere.
    EXPECT_THAT(lua.fail("return Values.sumPlain(p, nil)"), HasSubstr(kNoClass));
    EXPECT_THAT(lua.fail("return Values.sumPlain(p, p)"),
                HasSubstr("ProxyDataToCpp error: need pure ptr get shared_ptr"));
}

TEST(Conversions, ScalarArgumentsConvertLeniently)
{
    Lua lua;
    lua.run("s = Shape.new()");
    struct Case
    {
        const char* call;
        const char* result;
    };
    const Case cases[] = {
        {"s:takeInt(2.5)", "integer:0"}, // no exact integer
        {"s:takeInt('12')", "integer:12"},
        {"s:takeInt(2^40 + 3)", "integer:3"}, // cut to 32 bits
        {"s:takeInt({})", "integer:0"},
        {"s:takeInt()", "integer:0"}, // missing
        {"s:takeBool('0')", "false"},
        {"s:takeBool('2')", "true"},
        {"s:takeBool(0.5)", "true"},
        {"s:takeBool('true')", "false"},
        {"s:takeBool(0/0)", "false"},
        {"s:takeBool(nil)", "false"},
        {"s:echo(5)", "5"},
        {"s:echo({})", ""},
        {"#s:echo('a\\0b')", "integer:3"},          // embedded zero
        {"s:scaled(2, 0.5, 'extra')", "float:2.5"}, // extra arguments ignored
        {"s:big()", "integer:-1"},                  // unsigned 64 keeps its bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(lua.eval(c.call), c.result) << c.call;
    lua.run("s:setLevel(2.7)");
    EXPECT_EQ(lua.eval("s:getLevel()"), "float:2.0"); // enumerations cross as floats
    lua.run("s:setLevel(1e300)");
    EXPECT_EQ(lua.eval("s:getLevel()"), "float:0.0"); // out of range: no undefined conversion
}

TEST(Conversions, ArgumentErrorsComeBeforeTheObject)
{
    Lua lua;
    lua.run("p = Plain.new()");
    // The bad argument at index 2 is reported, not the missing object at index 1.
    EXPECT_THAT(lua.fail("return Shape.plainX(nil, p)"), HasSubstr("need pure ptr get shared_ptr"));
    EXPECT_THAT(lua.fail("return Shape.area(nil, 1)"), HasSubstr(kNoClass));
    EXPECT_THAT(lua.fail("return Shape.scaled()"), HasSubstr(kNoClass));
}

TEST(Conversions, ObjectResultsAndSharedArguments)
{
    Lua lua;
    Box box;
    box.size = 2;
    g_shape = &box;
    EXPECT_EQ(lua.eval("Shape.the():area(3)"), "float:6.0"); // a free function called like a method
    EXPECT_EQ(lua.eval("Shape.list()[2]"), "nil");
    EXPECT_EQ(lua.eval("Shape.list()[3]:kind()"), "box");
    g_shape = nullptr;
    EXPECT_EQ(lua.eval("Shape.shared():kind()"), "box");
    EXPECT_EQ(lua.eval("getmetatable(Shape.shared()) == Box"), "true");
}

TEST(Conversions, NativeExceptionsBecomeScriptErrors)
{
    Lua lua;
    EXPECT_THAT(lua.fail("return Values.throwsBadAlloc()"), HasSubstr("native error: std::bad_alloc"));
    EXPECT_THAT(lua.fail("return Values.echoInts(setmetatable({}, {__len = function() return 2^40 end}))"),
                HasSubstr("is too long"));
    EXPECT_THAT(lua.fail("return Values.echoInts(5)"), HasSubstr("attempt to get length"));
}

TEST(ValueShapes, InvalidValuesCrossAsNil)
{
    Lua lua;
    lua.run("Vector3 = {}; Quaternion = {}");
    EXPECT_EQ(lua.eval("Values.invalidVector()"), "nil");
    EXPECT_EQ(lua.eval("Values.echoVector(nil)"), "nil");
    EXPECT_EQ(lua.eval("Values.echoVector({x = 1}).y"), "float:0.0");
    EXPECT_EQ(lua.eval("Values.echoVector({x = 1, y = 'abc'}).y"), "float:0.0");
    EXPECT_EQ(lua.eval("getmetatable(Values.echoVector({})) == Vector3"), "true");
    EXPECT_EQ(lua.eval("Values.echoVector({x = 0/0})"), "nil");
    EXPECT_EQ(lua.eval("Values.echoQuaternion({}).w"), "float:1.0");
    EXPECT_EQ(lua.eval("Values.echoQuaternion(3)"), "nil");
    EXPECT_EQ(lua.eval("getmetatable(Values.echoQuaternion({})) == Quaternion"), "true");
    EXPECT_EQ(lua.eval("Values.echoColor({1, 0.5, 0})[4]"), "float:1.0");
    EXPECT_EQ(lua.eval("getmetatable(Values.echoColor({}))"), "nil");
    EXPECT_THAT(lua.fail("return Values.echoColor(nil)"), HasSubstr("attempt to index"));
}

TEST(ValueShapes, ContainersCrossAsArrays)
{
    Lua lua;
    EXPECT_EQ(lua.eval("table.concat(Values.echoInts({1, 2.5, '3'}), ',')"), "1,0,3");
    EXPECT_EQ(lua.eval("#Values.echoInts({})"), "integer:0");
    // In a list of colours a missing component keeps the previous colour's value.
    lua.run("c = Values.echoColors({{{0.1, 0.2, 0.3, 0.5}, {[2] = 0.9}}})");
    EXPECT_EQ(lua.eval("c[1][2][1] == c[1][1][1] and c[1][2][3] == c[1][1][3]"), "true");
    EXPECT_EQ(lua.eval("c[1][2][2]"), "float:0.89999997615814");
    EXPECT_EQ(lua.eval("c[1][2][4]"), "float:1.0");
}

TEST(Fields, ReadAndWriteInTheirOwnType)
{
    Lua lua;
    lua.run("s = Shape.new(); b = Box.new()");
    struct Case
    {
        const char* assign;
        const char* read;
        const char* result;
    };
    const Case cases[] = {
        {"s.flag = 0.5", "s.flag", "true"},
        {"s.flag = '1'", "s.flag", "true"},
        {"s.flag = {}", "s.flag", "false"},
        {"s.flag = nil", "s.flag", "false"},
        {"s.level = 2.7", "s.level", "float:2.0"},
        {"s.count = 2.7", "s.count", "integer:0"},
        {"s.count = 3.0", "s.count", "integer:3"},
        {"s.small = 300", "s.small", "integer:44"},
        {"s.size = 'x'", "s.size", "float:0.0"},
        {"s.name = 12", "s.name", "12"},
        {"s.position = nil", "s.position", "nil"},
        {"s.position = {x = 1}", "s.position.y", "float:0.0"},
        {"s.color = {1, 0, 0}", "s.color[4]", "float:1.0"},
        {"s.tags = {'a', 5, {}}", "table.concat(s.tags, ',')", "a,5,"},
        {"b.size = 3", "b:volume()", "float:27.0"}, // a field of the parent through a derived object
    };
    for (const Case& c : cases) {
        lua.run(c.assign);
        EXPECT_EQ(lua.eval(c.read), c.result) << c.assign;
    }
}

TEST(Int64, PrintsAndComparesBothFamilies)
{
    Lua lua;
    // Values are made the way native modules make them: 8 bytes with a family's metatable.
    auto push = [&](const char* global, uint64_t bits) {
        std::memcpy(lua_newuserdata(lua.L, sizeof bits), &bits, sizeof bits);
        lua_getglobal(lua.L, global);
        lua_setmetatable(lua.L, -2);
    };
    push("__u64", UINT64_MAX);
    lua_setglobal(lua.L, "umax");
    push("__s64", UINT64_MAX);
    lua_setglobal(lua.L, "sneg");
    push("__s64", 0);
    lua_setglobal(lua.L, "szero");
    push("__u64", 0);
    lua_setglobal(lua.L, "uzero");
    EXPECT_EQ(lua.eval("tostring(umax)"), "18446744073709551615");
    EXPECT_EQ(lua.eval("tostring(sneg)"), "-1");
    EXPECT_EQ(lua.eval("sneg < szero"), "true");
    EXPECT_EQ(lua.eval("umax > uzero"), "true");
    EXPECT_EQ(lua.eval("umax == sneg"), "true");
    EXPECT_EQ(lua.eval("umax == io.stdout"), "false"); // another userdata is not read
    EXPECT_THAT(lua.fail("return sneg < 0"), HasSubstr("attempt to compare a 64-bit integer with number"));
    EXPECT_THAT(lua.fail("return sneg <= io.stdout"), HasSubstr("with userdata"));
}

TEST(TableVisitor, CopiesShareOnePin)
{
    Lua lua;
    lua.run("t = {sub = {1}, n = 5, [2] = {}}");
    const int before = [&] {
        lua_pushnil(lua.L);
        const int ref = luaL_ref(lua.L, LUA_REGISTRYINDEX); // nil takes no slot: probes nothing
        return ref;
    }();
    EXPECT_EQ(before, LUA_REFNIL);
    {
        TableVisitor a(lua.L, "t", false);
        TableVisitor b(lua.L, "t", false);
        EXPECT_TRUE(a == b); // raw-equal values
        TableVisitor created(lua.L, "Named", true);
        EXPECT_FALSE(created == a);
        created.push(lua.L);
        lua_getfield(lua.L, -1, "__name");
        EXPECT_STREQ(lua_tostring(lua.L, -1), "Named");
        lua_settop(lua.L, 0);
        EXPECT_TRUE(a.getTable("sub"));
        EXPECT_TRUE(a.getTable(2));
        EXPECT_FALSE(a.getTable("n"));
        EXPECT_EQ(lua_gettop(lua.L), 0);
        const int pinned = a.reference();
        {
            TableVisitor copy = a;
            a = b; // a's old pin is still held by copy
            lua_rawgeti(lua.L, LUA_REGISTRYINDEX, pinned);
            EXPECT_TRUE(lua_istable(lua.L, -1));
            lua_pop(lua.L, 1);
        }
        lua_rawgeti(lua.L, LUA_REGISTRYINDEX, pinned);
        EXPECT_FALSE(lua_istable(lua.L, -1)); // released with its last copy
        lua_pop(lua.L, 1);
    }
}

} // namespace
