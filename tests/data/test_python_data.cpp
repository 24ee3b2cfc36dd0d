// The data utilities' Python functions, called from scripts in the embedded
// interpreter through types built from their method tables.
#include <Python.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "build_keys.h"
#include "build_paths.h"
#include "data/DBUtil.h"
#include "data/python_data.h"
#include "host/PythonRuntime.h"
#include "tests/data/data_test_support.h"

namespace stage2d {
namespace {

// Builds a static type around a method table and returns null if PyType_Ready fails. The deque
// matters: push_back leaves existing elements where they are, so the type pointers handed out
// earlier stay valid.
PyTypeObject* makeType(const char* name, PyMethodDef* methods) {
  static PyTypeObject blank = {PyVarObject_HEAD_INIT(&PyType_Type, 0)};
  static std::deque<PyTypeObject> types;  // the interpreter keeps them to its end; freed after it
  types.push_back(blank);
  PyTypeObject* type = &types.back();
  type->tp_name = name;
  // Instances are bare objects with no fields of their own.
  type->tp_basicsize = sizeof(PyObject);
  type->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  type->tp_methods = methods;
  // A static type deriving directly from object does not inherit tp_new, so without this line a
  // script could not call SGSmartCSV(). All the slots must be filled before PyType_Ready, which
  // builds the type's dictionary from them.
  type->tp_new = PyType_GenericNew;
  return PyType_Ready(type) == 0 ? type : nullptr;
}

class PythonDataTest : public WritableDirTest {
 protected:
  // Runs once for the suite, so its tests share one interpreter and one __main__, and names a
  // script defines stay visible to later ones. PyModule_AddObject takes over the reference passed
  // to it, here the one each type starts with, while `main` is borrowed and must not be released.
  static void SetUpTestSuite() {
    ASSERT_TRUE(host::startInterpreter({STAGE2D_PYTHON27_PREFIX "/lib/python2.7"}));
    PyObject* main = PyImport_AddModule("__main__");
    PyModule_AddObject(main, "SGSmartCSV", reinterpret_cast<PyObject*>(makeType("SGSmartCSV", data::SmartCSV_methods)));
    PyModule_AddObject(main, "HVSqlite", reinterpret_cast<PyObject*>(makeType("HVSqlite", data::Sqlite_methods)));
    PyModule_AddObject(main, "Cipher", reinterpret_cast<PyObject*>(makeType("Cipher", data::Cipher_methods)));
  }
  static void TearDownTestSuite() { host::stopInterpreter(); }

  void SetUp() override {
    WritableDirTest::SetUp();
    // Drops the shared instance so that a test does not begin with the connection of the one
    // before.
    DBUtil::destroyInstance();
  }

  // Runs `code` in __main__ with `tmp` bound to the writable directory; the
  // Python error text when it raises, "" otherwise.
  std::string run(const std::string& code) {
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    PyObject* tmp = PyString_FromString(dir().c_str());
    // The dictionary takes its own reference, so ours is released right after.
    PyDict_SetItemString(globals, "tmp", tmp);
    Py_DECREF(tmp);
    // Py_file_input runs the code as a series of statements and gives None on success, null when
    // an exception escapes.
    PyObject* result = PyRun_String(code.c_str(), Py_file_input, globals, globals);
    if (result) {
      Py_DECREF(result);
      // Catches a C function that set an exception but still returned a value; the non-empty text
      // makes the caller's comparison with "" fail.
      return PyErr_Occurred() ? "error left pending" : "";
    }
    PyObject *type, *value, *traceback;
    // Fetching clears the error and hands over three references, of which value and traceback may
    // be null. Normalizing turns value into an exception instance, whose text is the assert's
    // message.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    std::string message = "python error";
    if (PyObject* text = value ? PyObject_Str(value) : nullptr) {
      message = PyString_AsString(text);
      Py_DECREF(text);
    }
    if (traceback) {
      PyObject* line = PyObject_GetAttrString(traceback, "tb_lineno");
      if (line) message += " (line " + std::to_string(PyInt_AsLong(line)) + ")";
      Py_XDECREF(line);
    }
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    // Clears any error raised while building the message, which would otherwise be pending when
    // the next script starts.
    PyErr_Clear();
    return message;
  }
};

TEST_F(PythonDataTest, SmartCSVParse) {
  writeFile(dir() + "items.csv", "# items\n id , name \r\n1,sword\n2,\n");
  std::string scrambled = "id,name\n7,bow\n";
  for (char& c : scrambled) c = static_cast<char>(c ^ 0x21);
  writeFile(dir() + "items.bin", scrambled);
  // The given text is used only when fs equals its length. With fs one too large the file is read
  // instead, and as its lines have no ";" the result is [] and not the text's one record. A file
  // that cannot be read gives None, wrong arguments False. The key 0x121 works like 0x21, its low
  // 8 bits.
  EXPECT_EQ(run(R"py(
csv = SGSmartCSV()
rows = csv.parse(tmp + 'items.csv')
assert rows == [{'id': '1', 'name': 'sword'}, {'id': '2', 'name': ''}], rows
assert csv.parse(tmp + 'items.bin', zip_make=0x121) == [{'id': '7', 'name': 'bow'}]
text = 'a;b\n1;2\n'
assert csv.parse('unused', text, len(text), ';') == [{'a': '1', 'b': '2'}]
assert csv.parse(filepath=tmp + 'items.csv', data=text, fs=len(text) + 1, delim=';') == [], 'fs differs: the file'
assert csv.parse(tmp + 'missing.csv') is None
assert csv.parse(tmp) is None, 'a directory is not a file'
assert csv.parse() is False
assert csv.parse(tmp + 'items.csv', fs='x') is False
assert csv.combine(1, 2, x=3) is None
)py"), "");
}

// Records after the first are written straight into their hash tables and
// share repeated values: each must still be an ordinary dict in every way.
TEST_F(PythonDataTest, SmartCSVRecordsBehaveAsDicts) {
  // Every seventh row has 2, 9, 16 or 23 fields, never fewer than 2, so each line holds a
  // separator. Two columns in three draw on 50 values that repeat across rows; the others are
  // unique. Each record is changed before the next is compared, so a change leaking into a later
  // record through shared storage would show. The 40 added keys bring a full record from 30 to 70
  // entries.
  EXPECT_EQ(run(R"py(
names = ['c%d' % i for i in range(30)]
rows = []
for i in range(300):
    width = 30 if i % 7 else 2 + i % 28          # every seventh record is short
    rows.append(['%d' % ((i * 13 + c) % 50) if c % 3 else 'v%d_%d' % (i, c) for c in range(width)])
text = ','.join(names) + '\n' + '\n'.join(','.join(r) for r in rows) + '\n'
got = SGSmartCSV().parse('', text, len(text))
assert len(got) == len(rows)
for record, fields in zip(got, rows):
    expected = dict(zip(names, fields))
    assert record == expected, (record, expected)
    assert sorted(record.keys()) == sorted(expected.keys())
    for name in names:
        assert record.get(name) == expected.get(name)
        assert (name in record) == (name in expected)
    record['extra'] = 'x'
    del record['c0']
    record.update(('k%d' % k, k) for k in range(40))   # grows the table
    assert record['extra'] == 'x' and 'c0' not in record and record['k39'] == 39
    assert all(record[n] == expected[n] for n in names[1:len(fields)])
repeated = 'a,b,a\n1,2,3\n4,5,6\n'
assert SGSmartCSV().parse('', repeated, len(repeated)) == [{'a': '3', 'b': '2'}, {'a': '6', 'b': '5'}]
)py"), "");
}

TEST_F(PythonDataTest, SqliteClassMethods) {
  // getDataInfo gives None both for no rows and for a failed query, so a script cannot tell them
  // apart. getDataCount follows the columns, not the rows: with two rows in the table, three
  // selected columns give 3 and count(*) gives 1. A column selected twice appears once in the
  // dict.
  EXPECT_EQ(run(R"py(
assert HVSqlite.Connection('game.db') is None
create = 'create table t (id integer primary key, name text, score integer)'
assert HVSqlite.createTable(create, 't') is True
assert HVSqlite.createTable(create, 't') is False
assert HVSqlite.insertData("insert into t (name, score) values ('ann', 3)") is True
assert HVSqlite.insertData("insert into t (name) values ('bob')") is True
assert HVSqlite.updateData("update t set score = 4 where name = 'ann'") is True
rows = HVSqlite.getDataInfo('select name, score, name from t order by id')
assert rows == [{'name': 'ann', 'score': '4'}, {'name': 'bob', 'score': None}], rows
assert HVSqlite.getDataInfo("select * from t where name = 'nobody'") is None
assert HVSqlite.getDataInfo('select * from missing') is None
assert HVSqlite.getDataCount('select id, name, score from t') == 3
assert HVSqlite.getDataCount('select count(*) from t') == 1
assert HVSqlite.Close() is None
assert HVSqlite.deleteData("delete from t where name = 'bob'") is True, 'reconnects after Close'
assert HVSqlite.deleteTable('t') is True
assert HVSqlite.deleteTable('t') is False
)py"), "");
  // Missing or wrongly typed arguments give a failure value and raise nothing. The checks use `is`
  // because 0 == False in Python: getDataCount returns None for bad arguments but 0 for an empty
  // query.
  EXPECT_EQ(run(R"py(
for call, failure in [(HVSqlite.insertData, False), (HVSqlite.createTable, False), (HVSqlite.deleteTable, False),
                      (HVSqlite.getDataInfo, None), (HVSqlite.getDataCount, None), (HVSqlite.Connection, None)]:
    assert call() is failure, call
    assert call(5) is failure, call
assert HVSqlite.insertData('') is False
assert HVSqlite.createTable('', 't') is False
assert HVSqlite.getDataCount('') == 0
assert HVSqlite.getDataInfo('') is None
)py"), "");
}

// A save made in the device's format by another program (the library's own API,
// not our layer) opens through HVSqlite with the key and gives its rows back;
// with another key every statement fails cleanly.
TEST_F(PythonDataTest, SqliteReadsTheDevicesFiles) {
  const std::string writer = getenv("STAGE2D_DEVICE_DB_WRITER");
  // The key is joined in as an adjacent string literal, so STAGE2D_DB_KEY must be a literal macro,
  // and one without a single quote, since the shell command quotes it that way.
  ASSERT_EQ(system(("'" + writer + "' '" + dir() + "device.db' '" STAGE2D_DB_KEY "' 1024").c_str()), 0);
  ASSERT_EQ(system(("'" + writer + "' '" + dir() + "other.db' 'not the key'").c_str()), 0);
  // Connection returns None whatever happens, so the wrong key only shows in the statements after
  // it, as None, 0 or False. The raw string passes \xc3\xa9 on unchanged and Python turns it into
  // the two UTF-8 bytes.
  EXPECT_EQ(run(R"py(
HVSqlite.Connection('device.db')
rows = HVSqlite.getDataInfo('select slot, name, coins from saves order by slot')
assert rows == [{'slot': '1', 'name': 'first hero', 'coins': '1200'},
                {'slot': '2', 'name': 'caf\xc3\xa9', 'coins': '-5'}], rows
assert HVSqlite.getDataCount('select slot, name from saves') == 2
HVSqlite.Connection('other.db')
assert HVSqlite.getDataInfo('select * from saves') is None
assert HVSqlite.getDataCount('select * from saves') == 0
assert HVSqlite.insertData("insert into saves (slot) values (9)") is False
assert HVSqlite.createTable('create table u (a)', 'u') is False
HVSqlite.Close()
)py"), "");
}

TEST_F(PythonDataTest, CipherClassMethods) {
  // The text is filled up to whole 4-byte words and written as two hex digits a byte: 5 characters
  // take 2 words and 16 digits, 9 take 3 words and 24. saveFile returns None on success and on
  // failure alike, so the script checks the file's content instead, which is the hex text encrypt
  // gives. getFile still works after destroyInstance.
  EXPECT_EQ(run(R"py(
for n in range(5, 65):
    text = ''.join(chr(33 + (i * 7 + n) % 90) for i in range(n))
    hex = Cipher.encrypt(text)
    assert len(hex) == 8 * ((n + 3) // 4), (n, hex)
    assert Cipher.decrypt(hex) == text and Cipher.decrypt(hex.lower()) == text, n
assert [len(Cipher.encrypt('x' * n)) for n in (5, 8, 9, 12)] == [16, 16, 24, 24]
assert Cipher.decrypt(Cipher.encrypt('abc')) == 'abc'
assert Cipher.decrypt('ABCD') == ''
assert isinstance(Cipher.decrypt('not hex at all, but long'), str)
assert Cipher.saveFile('level=3', 'save.dat') is None
assert open(tmp + 'save.dat').read() == Cipher.encrypt('level=3')
assert Cipher.getFile('save.dat') == 'level=3'
assert Cipher.getFile('missing.dat') is None
assert Cipher.getFile('') is None
assert Cipher.saveFile('level=3', 'no/dir/save.dat') is None
assert Cipher.encrypt(5) is None and Cipher.decrypt() is None and Cipher.getFile() is None
assert Cipher.destroyInstance() is None
assert Cipher.getFile('save.dat') == 'level=3'
)py"), "");
}

}  // namespace
}  // namespace stage2d
