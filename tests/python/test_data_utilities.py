"""Data tables, the encrypted database and the data cipher, as scripts call them."""
import os
import re
import sys
import unittest

import stage2d_test
from stage2d.extension import SGSmartCSV
from stage2d.halvor import Cipher, HVSqlite

WRITABLE = sys.path[1] + '/'  # the writable folder (sys.path holds it without its "/")


def write(name, content):
    with open(WRITABLE + name, 'wb') as f:
        f.write(content)
    return WRITABLE + name


def read(name):
    with open(WRITABLE + name, 'rb') as f:
        return f.read()


def scrambled(text, key):
    return ''.join(chr(ord(c) ^ key) for c in text)


def log_texts():
    return [text for (tag, text) in stage2d_test.log_lines()]


class NoPendingErrorMixin(object):
    def assertNoPendingError(self):
        # A C function that returned a value with an error still set makes the
        # next check for an error raise it: ending an iteration is one.
        for _ in iter([]):
            pass

    def assertFailure(self, call, args, failure, kwargs=None):
        result = call(*args, **(kwargs or {}))
        self.assertIs(result, failure, (call.__name__, args, kwargs, result))
        self.assertNoPendingError()


class TableTest(NoPendingErrorMixin, unittest.TestCase):
    ITEMS = 'id,name\n1,sword\n2,shield\n'

    def setUp(self):
        self.csv = SGSmartCSV()

    def parse_text(self, text, **kwargs):
        return self.csv.parse('unused', text, len(text), **kwargs)

    def test_type(self):
        self.assertEqual(SGSmartCSV.__doc__, 'Python SGSmartCSV Object')
        self.assertEqual(SGSmartCSV.__mro__, (SGSmartCSV, object))

    def test_text_in_memory(self):
        rows = self.parse_text(self.ITEMS)
        self.assertEqual(rows, [{'id': '1', 'name': 'sword'}, {'id': '2', 'name': 'shield'}])
        self.assertTrue(all(type(v) is str for row in rows for v in row.values()))
        self.assertEqual(self.csv.parse(filepath='unused', data=self.ITEMS, fs=len(self.ITEMS)), rows)

    def test_cases(self):
        # The line rules themselves are proven natively; these are the results a
        # script gets, with the keywords it passes.
        cases = [
            # (text, keyword arguments, rows)
            (' id , name \r\n1 , sword \r\n', {}, [{'id': '1', 'name': 'sword'}]),
            ('# items\nid,name\n# id,name\n1,sword\n', {}, [{'id': '1', 'name': 'sword'}]),
            # A line that is only the prefix is no comment: here a record without a separator.
            ('id,name\n1,sword\n#\n2,shield\n', {}, [{'id': '1', 'name': 'sword'}]),
            ('// x\nid;name\n#1;a\n', {'comment': '//', 'delim': ';'}, [{'id': '#1', 'name': 'a'}]),
            # Extra fields are ignored, missing columns are absent, a repeated name keeps the later field.
            ('id,name\n1,a,extra\n2,\n', {}, [{'id': '1', 'name': 'a'}, {'id': '2', 'name': ''}]),
            ('a,b,c\n1,2\n', {}, [{'a': '1', 'b': '2'}]),
            ('a,b,a\n1,2,3\n', {}, [{'a': '3', 'b': '2'}]),
            ('id,name\n1,' + 'x' * 300 + '\n', {}, [{'id': '1', 'name': 'x' * 254}]),
            (scrambled(self.ITEMS, 0x5A), {'zip_make': 0x5A}, self.parse_text(self.ITEMS)),
        ]
        for text, kwargs, rows in cases:
            self.assertEqual(self.parse_text(text, **kwargs), rows, (text, kwargs))

    def test_files_of_the_writable_folder(self):
        write('items.csv', '# weapons\n' + self.ITEMS)
        write('items.dat', scrambled(self.ITEMS, 0x21))
        expected = self.parse_text(self.ITEMS)
        self.assertEqual(self.csv.parse(WRITABLE + 'items.csv'), expected)
        # Only the low 8 bits are the key.
        self.assertEqual(self.csv.parse(WRITABLE + 'items.dat', zip_make=0x121), expected)
        # `data` of another length than `fs`: the file is read instead.
        self.assertEqual(self.csv.parse(WRITABLE + 'items.csv', 'a;b\n1;2\n', 3, ';'), [])
        self.assertEqual(self.csv.parse(WRITABLE + 'items.csv', 'a,b\n1,2\n', 0), expected)

    def test_plain_file_with_a_key_gives_meaningless_fields(self):
        write('plain.csv', self.ITEMS)
        rows = self.csv.parse(WRITABLE + 'plain.csv', zip_make=0x0A)
        self.assertIsInstance(rows, list)
        self.assertNotEqual(rows, self.parse_text(self.ITEMS))

    def test_nothing_to_parse_is_none(self):
        # Missing, a folder, a packaged asset, no name, and no data with no file.
        os.mkdir(WRITABLE + 'folder')
        for path in [WRITABLE + 'missing.csv', WRITABLE + 'folder', 'images/logo/qz.png', '']:
            self.assertIsNone(self.csv.parse(path), path)
        self.assertIsNone(self.csv.parse(WRITABLE + 'missing.csv', '', 0))

    def test_arguments_that_do_not_parse_give_false(self):
        for args, kwargs in [((), {}), ((5,), {}), (('x', 'a,b\n'), {'fs': 'four'}),
                             (('x',), {'nokey': 1}), (('x',), {'zip_make': 'key'}), (('x', None), {})]:
            self.assertFailure(self.csv.parse, args, False, kwargs)

    def test_combine_does_nothing(self):
        self.assertIsNone(self.csv.combine())
        self.assertIsNone(self.csv.combine(1, 'a', key=[]))


class DatabaseTest(NoPendingErrorMixin, unittest.TestCase):
    CREATE = 'create table t (id integer primary key, name text, score integer)'

    def setUp(self):
        HVSqlite.Connection('game.db')
        HVSqlite.deleteTable('t')
        stage2d_test.clear_log()

    def tearDown(self):
        HVSqlite.Close()

    def test_type(self):
        self.assertEqual(HVSqlite.__doc__, 'Python HVSqlite Object')
        self.assertEqual(HVSqlite.__mro__, (HVSqlite, object))

    def test_create_insert_query(self):
        self.assertIs(HVSqlite.createTable(self.CREATE, 't'), True)
        self.assertIs(HVSqlite.createTable(self.CREATE, 't'), False)
        self.assertEqual(log_texts(), [], 'an existing table is not an error')
        self.assertIs(HVSqlite.insertData("insert into t (name, score) values ('ann', 3)"), True)
        self.assertIs(HVSqlite.insertData("insert into t (name) values ('bob')"), True)
        self.assertIs(HVSqlite.updateData("update t set score = 4 where name = 'ann'"), True)
        rows = HVSqlite.getDataInfo('select id, name, score from t order by id')
        self.assertEqual(rows, [{'id': '1', 'name': 'ann', 'score': '4'}, {'id': '2', 'name': 'bob', 'score': None}])
        self.assertEqual([type(v) for v in rows[0].values()], [str] * 3)
        self.assertIsNone(HVSqlite.getDataInfo("select * from t where name = 'nobody'"))
        self.assertEqual(HVSqlite.getDataCount('select id, name, score from t'), 3)
        self.assertEqual(HVSqlite.getDataCount("select id, name, score from t where name = 'nobody'"), 0)
        self.assertEqual(HVSqlite.getDataCount('select count(*) from t'), 1)
        self.assertIs(HVSqlite.deleteData("delete from t where name = 'bob'"), True)
        self.assertEqual(HVSqlite.getDataInfo('select name from t'), [{'name': 'ann'}])
        # A blob and a text holding a NUL come back with every byte.
        self.assertEqual(HVSqlite.getDataInfo("select x'00ff00' as b, char(65, 0, 66) as t"),
                         [{'b': '\x00\xff\x00', 't': 'A\x00B'}])

    def test_the_file_is_encrypted(self):
        HVSqlite.createTable(self.CREATE, 't')
        HVSqlite.insertData("insert into t (name) values ('secret-name')")
        HVSqlite.Close()
        content = read('game.db')
        self.assertGreater(len(content), 0)
        self.assertFalse(content.startswith('SQLite format 3'))
        self.assertNotIn('secret-name', content)

    def test_statements_reconnect_after_close(self):
        HVSqlite.createTable(self.CREATE, 't')
        HVSqlite.Close()
        self.assertEqual(HVSqlite.getDataCount('select count(*) from t'), 0, 'no automatic connection')
        self.assertIs(HVSqlite.insertData("insert into t (name) values ('cy')"), True)
        self.assertEqual(HVSqlite.getDataInfo('select name from t'), [{'name': 'cy'}])

    def test_failed_statements(self):
        HVSqlite.createTable(self.CREATE, 't')
        stage2d_test.clear_log()
        self.assertIs(HVSqlite.insertData('insert into missing values (1)'), False)
        self.assertIs(HVSqlite.updateData('update t set nothing = 1'), False)
        self.assertIs(HVSqlite.deleteData('delete from'), False)
        self.assertIsNone(HVSqlite.getDataInfo('select * from missing'))
        self.assertEqual(HVSqlite.getDataCount('select * from missing'), 0)
        self.assertIs(HVSqlite.deleteTable('missing'), False)
        texts = log_texts()
        self.assertEqual([t.split(' code:')[0] for t in texts], ['insert', 'update', 'del', 'del table'])
        self.assertIn('no such table: missing', texts[0])
        self.assertEqual(texts[3], 'del table code:0, error:(null)')

    def test_a_file_written_with_another_key(self):
        script = "PRAGMA key = 'another'; create table t (a); insert into t values (1);"
        os.popen("sqlcipher '%sother.db' \"%s\" 2>&1" % (WRITABLE, script)).read()
        self.assertGreater(len(read('other.db')), 0)
        HVSqlite.Connection('other.db')
        self.assertIsNone(HVSqlite.getDataInfo('select * from t'))
        self.assertEqual(HVSqlite.getDataCount('select * from t'), 0)
        self.assertIs(HVSqlite.insertData('insert into t values (2)'), False)
        self.assertIs(HVSqlite.createTable('create table u (a)', 'u'), False)
        self.assertTrue(any('not a database' in t for t in log_texts()), log_texts())
        HVSqlite.Connection('game.db')
        self.assertIs(HVSqlite.createTable(self.CREATE, 't'), True, 'the right file opens again')

    def test_class_level_on_an_instance(self):
        db = HVSqlite()
        self.assertIs(db.createTable(self.CREATE, 't'), True)
        self.assertIs(db.insertData("insert into t (name) values ('di')"), True)
        self.assertEqual(db.getDataInfo('select name from t'), HVSqlite.getDataInfo('select name from t'))

    def test_arguments_that_do_not_parse(self):
        for call, failure in [(HVSqlite.createTable, False), (HVSqlite.deleteTable, False),
                              (HVSqlite.insertData, False), (HVSqlite.updateData, False),
                              (HVSqlite.deleteData, False), (HVSqlite.getDataInfo, None),
                              (HVSqlite.getDataCount, None), (HVSqlite.Connection, None)]:
            for args in [(), (5,), (None,), ('a', 'b', 'c')]:
                self.assertFailure(call, args, failure)
        # An empty text fails the call without reaching the database.
        self.assertFailure(HVSqlite.insertData, ('',), False)
        self.assertFailure(HVSqlite.createTable, (self.CREATE, ''), False)
        self.assertFailure(HVSqlite.getDataInfo, ('',), None)
        self.assertEqual(HVSqlite.getDataCount(''), 0)
        self.assertIsNone(HVSqlite.Connection(''))
        self.assertIs(HVSqlite.createTable(self.CREATE, 't'), True, 'still connected to game.db')


class CipherTest(NoPendingErrorMixin, unittest.TestCase):
    UPPER_HEX = re.compile(r'\A[0-9A-F]*\Z')

    def test_type(self):
        self.assertEqual(Cipher.__doc__, 'Python Cipher Object')
        self.assertEqual([c.__name__ for c in Cipher.__mro__], ['Cipher', 'SGObject', 'object'])

    def test_hex_text_length_and_form(self):
        lengths = [(0, 16), (1, 16), (4, 16), (5, 16), (8, 16), (9, 24), (12, 24), (13, 32), (100, 200)]
        for length, hex_length in lengths:
            text = ''.join(chr(33 + (i * 7 + length) % 90) for i in range(length))
            hex_text = Cipher.encrypt(text)
            self.assertEqual(len(hex_text), hex_length, (length, hex_text))
            self.assertTrue(self.UPPER_HEX.match(hex_text), hex_text)
            self.assertEqual(Cipher.encrypt(text), hex_text, 'no random start')
            self.assertEqual(Cipher.decrypt(hex_text), text, length)
            self.assertEqual(Cipher.decrypt(hex_text.lower()), text, length)

    def test_texts_beyond_ascii(self):
        for text in ['\xe4\xb8\xad\xe6\x96\x87', '\xff' * 9, 'tab\tand\nline']:
            self.assertEqual(Cipher.decrypt(Cipher.encrypt(text)), text)
        self.assertEqual(Cipher.decrypt(Cipher.encrypt(u'plain text')), 'plain text')

    def test_hex_text_that_did_not_come_from_encrypt(self):
        for hex_text in ['', 'AB', '0123456', '01234567']:
            self.assertEqual(Cipher.decrypt(hex_text), '', hex_text)
        self.assertIsInstance(Cipher.decrypt('not hex at all, but long enough'), str)
        self.assertIsInstance(Cipher.decrypt('0' * 17), str)

    def test_save_and_read_a_file(self):
        self.assertIsNone(Cipher.saveFile('level=3;gold=120', 'save.dat'))
        content = read('save.dat')
        self.assertEqual(content, Cipher.encrypt('level=3;gold=120'))
        self.assertTrue(self.UPPER_HEX.match(content), content)
        self.assertEqual(Cipher.getFile('save.dat'), 'level=3;gold=120')
        Cipher.saveFile('short', 'save.dat')
        self.assertEqual(Cipher.getFile('save.dat'), 'short', 'the file is replaced')

    def test_files_that_are_not_there(self):
        os.mkdir(WRITABLE + 'saves')
        write('empty.dat', '')
        stage2d_test.clear_log()
        for name in ['missing.dat', '', 'saves', 'empty.dat']:
            self.assertIsNone(Cipher.getFile(name), name)
        self.assertEqual(log_texts(), [], 'missing-file reporting is off during the look-up')
        self.assertIsNone(Cipher.saveFile('level=3', 'no/such/folder/save.dat'))
        self.assertEqual(log_texts(), ['save file error.'])

    def test_missing_file_reporting_is_restored(self):
        # A file that exists but cannot be read is reported when reporting is on.
        def unreadable_is_reported():
            stage2d_test.clear_log()
            self.assertIsNone(SGSmartCSV().parse('/proc/self/mem'))
            return log_texts() == ['Get data from file(/proc/self/mem) failed!']
        self.assertTrue(unreadable_is_reported())
        for name in ['missing.dat', 'save.dat']:
            Cipher.saveFile('present', 'save.dat')
            Cipher.getFile(name)
            self.assertTrue(unreadable_is_reported(), name)

    def test_class_level_on_an_instance(self):
        cipher = Cipher()
        hex_text = cipher.encrypt('through an instance')
        self.assertEqual(hex_text, Cipher.encrypt('through an instance'))
        self.assertEqual(cipher.decrypt(hex_text), 'through an instance')
        # Every instance stands for the one cipher without holding a reference on it.
        self.assertTrue(cipher.isEqual(Cipher()))
        self.assertEqual(cipher.retainCount(), 1)

    def test_destroying_the_instance_changes_nothing_but_its_identity(self):
        hex_text = Cipher.encrypt('kept across')
        Cipher.saveFile('kept across', 'kept.dat')
        old = Cipher()
        self.assertIsNone(Cipher.destroyInstance())
        self.assertEqual(Cipher.decrypt(hex_text), 'kept across')
        self.assertEqual(Cipher().getFile('kept.dat'), 'kept across')
        # An instance made before holds nothing now, but its class-level methods still work.
        self.assertIsNone(old.retainCount())
        self.assertEqual(old.encrypt('kept across'), hex_text)

    def test_arguments_that_do_not_parse_give_none(self):
        # A NUL inside the text, or unicode beyond ASCII, does not parse as "s" either.
        for call, args in [(Cipher.encrypt, ()), (Cipher.encrypt, (5,)), (Cipher.encrypt, ('a\0b',)),
                           (Cipher.encrypt, (u'caf\xe9',)), (Cipher.decrypt, ()), (Cipher.decrypt, (None,)),
                           (Cipher.saveFile, ('text',)), (Cipher.saveFile, ('text', 3)), (Cipher.getFile, ()),
                           (Cipher.getFile, ([],))]:
            self.assertFailure(call, args, None)


if __name__ == '__main__':
    unittest.main()
