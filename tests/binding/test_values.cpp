// Value objects made from engine values: independent copies (engine getters),
// views into engine memory (atlas quads), and the argument conversions.
#include <Python.h>

#include <gtest/gtest.h>

#include <string>

#include "binding/core/Module.h"
#include "binding/core/ValueConvert.h"
#include "binding/core/ValueTypes.h"
#include "build_paths.h"
#include "host/PythonRuntime.h"

namespace stage2d {
namespace binding {
namespace {

// Checks the Python wrappers of engine value structs from both sides. C++ makes a wrapper, a
// script reads or writes it, and C++ then compares the struct. The interpreter and the valuetest
// module are set up once for the suite, while each test gets a new globals dictionary, which its
// scripts and expressions share. A wrapper made with a true flag holds its own value; one made
// with false points at the caller's struct, which must stay alive as long as the wrapper is used.
class ValueBindingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(host::startInterpreter({STAGE2D_PYTHON27_PREFIX "/lib/python2.7"}));
    CPyModule m("valuetest", "value types under test");
    m.RegisterClass<CPyPoint>();
    m.RegisterClass<CPySize>();
    m.RegisterClass<CPyRect>();
    m.RegisterClass<CPyColor4B>();
    m.RegisterClass<CPyVertex2F>();
    m.RegisterClass<CPyV3F_C4B_T2F_Quad>();
    ASSERT_NE(m.Embed(nullptr, nullptr), nullptr);
  }
  static void TearDownTestSuite() { host::stopInterpreter(); }

  void SetUp() override {
    globals_ = PyDict_New();
    // Python 2 gives code run in a dictionary without this entry almost no builtins, so the import
    // below would fail for want of __import__.
    PyDict_SetItemString(globals_, "__builtins__", PyEval_GetBuiltins());
    ASSERT_EQ(run("from valuetest import *"), "");
  }
  void TearDown() override { Py_DECREF(globals_); }

  // Binds `name` in the script's globals, taking over the reference.
  void bind(const char* name, PyObject* object) {
    ASSERT_NE(object, nullptr);
    // The dictionary takes a reference of its own, so the caller's is dropped afterwards and the
    // object lives as long as its binding.
    PyDict_SetItemString(globals_, name, object);
    Py_DECREF(object);
  }

  // Runs `code`; "" on success, else the Python error's text.
  std::string run(const std::string& code) {
    // One dictionary serves as globals and locals, so names bound by one script are still there
    // for the next run or number call.
    PyObject* result = PyRun_String(code.c_str(), Py_file_input, globals_, globals_);
    // A result alone is not success: native code can return an object and still leave an error
    // set.
    if (result && !PyErr_Occurred()) {
      Py_DECREF(result);
      return "";
    }
    Py_XDECREF(result);
    PyObject *type, *value, *traceback;
    // Fetching clears the error state, so the next script starts without it, and hands over three
    // references, any of which may be null.
    PyErr_Fetch(&type, &value, &traceback);
    PyObject* text = value ? PyObject_Str(value) : nullptr;
    std::string message = text ? PyString_AsString(text) : "error without a value";
    Py_XDECREF(text);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    // An exception can have empty text, as a bare assert does; since "" means success here, it is
    // replaced by a word.
    return message.empty() ? "error" : message;
  }

  // Evaluates one expression as a double. An expression that raises gives -12345, a value no test
  // expects, and the error is cleared so that it cannot leak into a later call.
  double number(const std::string& expression) {
    PyObject* result = PyRun_String(expression.c_str(), Py_eval_input, globals_, globals_);
    double value = result ? PyFloat_AsDouble(result) : -12345.0;
    Py_XDECREF(result);
    PyErr_Clear();
    return value;
  }

  PyObject* globals_ = nullptr;
};

// Reading r.origin yields a fresh copy, so setting x on it changes only a temporary: MinX stays 1
// and MaxX stays 1 + 3 = 4. Assigning a whole point to r.origin does change r.
TEST_F(ValueBindingTest, EngineCopyOfARectDoesNotWriteThrough) {
  SGRect engine(1, 2, 3, 4);
  bind("r", CPyRect::create(&engine, true));
  ASSERT_EQ(run("r.origin.x = 7\n"
                "r.size.width = 100\n"
                "o = r.origin\n"
                "o.y = 50\n"),
            "");
  EXPECT_EQ(number("r.MinX"), 1.0);   // the origin read was a copy
  EXPECT_EQ(number("r.MaxX"), 4.0);
  EXPECT_EQ(number("r.MinY"), 2.0);
  ASSERT_EQ(run("r.origin = SGPoint(-5, -6)"), "");  // writes into the copy only
  EXPECT_EQ(number("r.MinX"), -5.0);
  EXPECT_EQ(engine, SGRect(1, 2, 3, 4));
}

// Here r.origin is itself a view, so x = 7 lands in the engine's rect, and assigning a size
// overwrites its 3 by 4 with 10 by 20. Changes made by the engine show up in Python as well.
TEST_F(ValueBindingTest, ViewOfARectWritesThrough) {
  SGRect engine(1, 2, 3, 4);
  bind("r", CPyRect::create(&engine, false));
  ASSERT_EQ(run("r.origin.x = 7\nr.size = SGSize(10, 20)"), "");
  EXPECT_EQ(engine, SGRect(7, 2, 10, 20));
  engine.origin.y = -1;
  EXPECT_EQ(number("r.MinY"), -1.0);
}

TEST_F(ValueBindingTest, AtlasQuadViewChainReachesEngineMemory) {
  sgV3F_C4B_T2F_Quad atlas[2] = {};
  // The second element is wrapped, so that a wrong offset could show up in the first.
  bind("q", CPyV3F_C4B_T2F_Quad::create(&atlas[1], false));
  ASSERT_EQ(run("q.tl.vertices.x = 1.0\n"
                "c = q.br.colors\n"
                "c.a = 255\n"
                "q.bl.texCoords.v = 0.5\n"
                "q.tr = 5\n"),  // not a vertex record: ignored
            "");
  EXPECT_EQ(atlas[1].tl.vertices.x, 1.0f);
  EXPECT_EQ(atlas[1].br.colors.a, 255);
  EXPECT_EQ(atlas[1].bl.texCoords.v, 0.5f);
  EXPECT_EQ(atlas[1].tr.vertices.x, 0.0f);
  EXPECT_EQ(atlas[0].tl.vertices.x, 0.0f);  // the neighbour quad is untouched
  atlas[1].tr.vertices.z = 3.0f;
  EXPECT_EQ(number("q.tr.vertices.z"), 3.0);
}

TEST_F(ValueBindingTest, CreateCopiesOrViewsAndSetsTheFlag) {
  SGPoint engine(1, 2);
  PyObject* copy = CPyPoint::create(&engine, true);
  PyObject* view = CPyPoint::create(&engine, false);
  PyObject* zero = CPyPoint::create(nullptr, true);
  ASSERT_TRUE(copy && view && zero);
  auto* c = reinterpret_cast<CPyPoint*>(copy);
  auto* v = reinterpret_cast<CPyPoint*>(view);
  EXPECT_EQ(c->m_copy, 1);
  EXPECT_EQ(c->m_pValue, &c->m_value);
  EXPECT_EQ(v->m_copy, 0);
  EXPECT_EQ(v->m_pValue, &engine);
  // A null source gives a zero value.
  EXPECT_EQ(*valueOf<CPyPoint>(zero), SGPointZero);
  engine.x = 9;
  EXPECT_EQ(valueOf<CPyPoint>(copy)->x, 1.0f);
  EXPECT_EQ(valueOf<CPyPoint>(view)->x, 9.0f);

  PyObject* result = newValue(SGSize(3, 4));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Py_TYPE(result)->tp_name, std::string("SGSize"));
  EXPECT_EQ(reinterpret_cast<CPySize*>(result)->m_copy, 1);
  EXPECT_EQ(*valueOf<CPySize>(result), SGSize(3, 4));
  for (PyObject* o : {copy, view, zero, result}) Py_DECREF(o);
}

TEST_F(ValueBindingTest, ViewHoldsItsOwnerUntilItDies) {
  ASSERT_EQ(run("owner = SGRect(1, 2, 3, 4)"), "");
  // A borrowed reference: the dictionary keeps the owner alive, so it is not released here.
  PyObject* owner = PyDict_GetItemString(globals_, "owner");
  Py_ssize_t before = Py_REFCNT(owner);
  // The view points into the rect stored inside the owner, so it must keep that object alive; the
  // count rises by one and falls back when the view dies.
  PyObject* view = createView<CPyPoint>(&reinterpret_cast<CPyRect*>(owner)->m_pValue->origin, owner);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Py_REFCNT(owner), before + 1);
  EXPECT_EQ(valueOf<CPyPoint>(view)->y, 2.0f);
  Py_DECREF(view);
  EXPECT_EQ(Py_REFCNT(owner), before);
}

TEST_F(ValueBindingTest, ArgumentsAreValuesOnlyOfTheirOwnTypeOrASubclass) {
  ASSERT_EQ(run("class P(SGPoint): pass\n"
                "cases = [SGPoint(1, 2), P(3, 4), sgVertex2F(5, 6), (7, 8), None, 5]\n"),
            "");
  PyObject* cases = PyDict_GetItemString(globals_, "cases");
  ASSERT_NE(cases, nullptr);
  struct Expect {
    bool isPoint;
    float x;
  } expected[] = {{true, 1}, {true, 3}, {false, 0}, {false, 0}, {false, 0}, {false, 0}};
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(cases); ++i) {
    // Starting from -1 makes a write by a refused conversion visible.
    SGPoint out(-1, -1);
    EXPECT_EQ(toPoint(PyList_GET_ITEM(cases, i), &out), expected[i].isPoint) << i;
    EXPECT_EQ(out.x, expected[i].isPoint ? expected[i].x : -1.0f) << i;  // untouched when absent
  }
  SGPoint out;
  EXPECT_FALSE(toPoint(nullptr, &out));
  sgColor4B colour;
  EXPECT_FALSE(toColor4B(PyList_GET_ITEM(cases, 0), &colour));
  EXPECT_EQ(run("c = sgColor4B(1, 2, 3, 4)"), "");
  EXPECT_TRUE(toColor4B(PyDict_GetItemString(globals_, "c"), &colour));
  EXPECT_EQ(colour, sgc4(1, 2, 3, 4));
}

}  // namespace
}  // namespace binding
}  // namespace stage2d
