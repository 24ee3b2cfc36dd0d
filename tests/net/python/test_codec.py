# The value codec seen from Python: what each value becomes on the wire, what
# comes back, and that odd or hostile payloads decode without harm.
import gc
import struct
import sys
import unittest

import _codec_test as codec


def header(tag, count):
    return struct.pack('<BI', tag, count)


def entry(key, tag, value, key_type=None):
    if key_type is None:
        key_type = 1 if isinstance(key, int) else 3
    key_bytes = struct.pack('<i', key) if key_type != 3 else key + '\0'
    return struct.pack('<BIBI', key_type, len(key_bytes), tag, len(value)) + key_bytes + value


def element(tag, value):
    return struct.pack('<BI', tag, len(value)) + value


def dict_of(*entries):
    return header(7, len(entries)) + ''.join(entries)


def list_of(*elements):
    return header(8, len(elements)) + ''.join(elements)


def nested_dicts(levels):
    # {'a': {'a': ... {} ...}}: level k (from the inside) is 5 + 17 * (k - 1) bytes.
    parts = []
    for k in xrange(levels, 1, -1):
        inner = 5 + 17 * (k - 2)
        parts.append(header(7, 1) + struct.pack('<BIBI', 3, 2, 7, inner) + 'a\0')
    parts.append(dict_of())
    return ''.join(parts)


def depth_of(value):
    depth = 0
    while isinstance(value, (dict, list)):
        depth += 1
        if not value:
            break
        value = value['a'] if isinstance(value, dict) else value[0]
    return depth


EMPTY_DICT = '\x07\x00\x00\x00\x00'


def wire(value, in_dict=False):
    # (tag, bytes) of a value of the kinds used here, built from the helpers above.
    if isinstance(value, bool) and in_dict:
        return 5, chr(value)
    if isinstance(value, (int, long)):
        return (1, struct.pack('<i', value)) if -2 ** 31 <= value < 2 ** 31 else (2, struct.pack('<q', value))
    if isinstance(value, float):
        return 6, struct.pack('<d', value)
    if isinstance(value, str):
        return 12, value
    if isinstance(value, dict):
        return 7, dict_of(*[entry(k, *wire(v, True)) for k, v in value.items()])
    return 8, list_of(*[element(*wire(v)) for v in value])


def raw_entry(key_bytes, tag, value):
    return struct.pack('<BIBI', 3, len(key_bytes), tag, len(value)) + key_bytes + value


class EncodingTest(unittest.TestCase):

    def test_byte_exact_forms(self):
        cases = [
            ({'a': 1}, dict_of(entry('a', 1, struct.pack('<i', 1)))),
            ({'f': True}, dict_of(entry('f', 5, '\x01'))),
            ({'f': False}, dict_of(entry('f', 5, '\x00'))),
            ([True], list_of(element(1, '\x01\x00\x00\x00'))),
            ({1: 'x'}, dict_of(entry(1, 12, 'x'))),
            ({True: 'x'}, dict_of(entry(1, 12, 'x'))),
            ([2 ** 40], list_of(element(2, struct.pack('<q', 2 ** 40)))),
            ([long(2 ** 40)], list_of(element(2, struct.pack('<q', 2 ** 40)))),
            ([5L, -2 ** 31, 2 ** 31 - 1], list_of(element(1, struct.pack('<i', 5)),
                                                  element(1, struct.pack('<i', -2 ** 31)),
                                                  element(1, struct.pack('<i', 2 ** 31 - 1)))),
            ([2 ** 31], list_of(element(2, struct.pack('<q', 2 ** 31)))),
            ([1.5], list_of(element(6, struct.pack('<d', 1.5)))),
            ([[]], list_of(element(8, list_of()))),
            ({'l': [1]}, dict_of(entry('l', 8, list_of(element(1, struct.pack('<i', 1)))))),
        ]
        for value, expected in cases:
            self.assertEqual(codec.encode(value), expected, repr(value))

    def test_left_out_keys_and_values(self):
        for value in [{(1, 2): 3}, {1.5: 3}, {5L: 1}, {None: 1}, {2 ** 40: 1}, {'k': None},
                      {'k': object()}, {'k': 2 ** 70}, {'k' * 255: 1}]:
            self.assertEqual(codec.encode(value), EMPTY_DICT, repr(value))
        self.assertEqual(codec.encode([None, 1, object(), 2 ** 64]), list_of(element(1, struct.pack('<i', 1))))
        self.assertEqual(len(codec.decode(codec.encode({'k' * 254: 1})).keys()[0]), 254)

    def test_top_level_forms(self):
        self.assertEqual(codec.encode((1, 2)), codec.encode([1, 2]))
        self.assertEqual(codec.encode('ab'), list_of(element(12, 'a'), element(12, 'b')))
        self.assertEqual(codec.encode(xrange(2)), codec.encode([0, 1]))
        for value in [42, None, 1.5, object()]:
            self.assertIsNone(codec.encode(value), repr(value))

    def test_large_packets_are_byte_exact(self):
        # Tens of kilobytes: the encoding outgrows its buffer many times over, in
        # entries, in list items and in the items of a sequence that runs its own code.
        rows = [{'id': i, 'n': 'item%d' % i, 'txt': 'x' * (i % 150), 'f': i * 0.5, 'ok': i % 2 == 0,
                 'sub': [i, 2 ** 40 + i, {'deep': [True, 'y' * (i % 70)]}]} for i in range(400)]
        value = {'rows': rows, 'seq': xrange(3000), 'cmd': 7}
        expected = wire({'rows': rows, 'seq': range(3000), 'cmd': 7})[1]
        self.assertGreater(len(expected), 60000)
        self.assertEqual(codec.encode(value), expected)
        self.assertEqual(codec.encode(xrange(5000)), wire(range(5000))[1])

    def test_subclasses_follow_their_base(self):
        class D(dict):
            pass

        class S(str):
            pass

        class I(int):
            pass
        self.assertEqual(codec.encode(D(a=I(1))), codec.encode({'a': 1}))
        self.assertEqual(codec.encode({S('k'): S('v')}), codec.encode({'k': 'v'}))

    def test_unicode_travels_as_utf8(self):
        self.assertEqual(codec.encode({u'k\xe9': u'v\u20ac'}), codec.encode({'k\xc3\xa9': 'v\xe2\x82\xac'}))
        self.assertEqual(codec.encode([u'\xe9']), codec.encode(['\xc3\xa9']))
        self.assertEqual(codec.encode(u'\xe9'), codec.encode('\xc3\xa9'))

    def test_misbehaving_sequences_are_cut_short_without_an_error(self):
        class Broken(object):
            def __len__(self):
                return 3

            def __getitem__(self, i):
                if i == 1:
                    raise RuntimeError('no')
                return i

        class NoLength(object):
            def __getitem__(self, i):
                return i
        got = codec.decode(codec.encode({'b': Broken(), 'n': NoLength(), 'x': 1}))
        self.assertEqual(got, {'b': [0], 'n': [], 'x': 1})
        self.assertIsNone(sys.exc_info()[0])

    def test_self_containing_values_stop_at_the_depth_limit(self):
        loop = []
        loop.append(loop)
        got = codec.decode(codec.encode(loop))
        self.assertEqual(depth_of(got), 64)
        ring = {}
        ring['a'] = ring
        self.assertEqual(depth_of(codec.decode(codec.encode(ring))), 64)

    def test_encoding_into_a_container(self):
        value = {'a': 1, 'l': [1, 'x', {'y': 2.5}]}
        self.assertEqual(codec.decode(codec.encode_via_data(value)), value)
        self.assertEqual(codec.decode(codec.encode_via_data([1, 2])), [1, 2])
        self.assertIsNone(codec.encode_via_data(3))


class DecodingTest(unittest.TestCase):

    def test_round_trips(self):
        for value in [{'a': 1}, {'l': [1, {'x': 2.5}]}, {1: 'x', 'neg': -7, 'big': 2 ** 40, 'f': 0.1},
                      {'t': True, 'no': False, 's': 'a\0b', 'e': '', 'd': {}, 'empty': []},
                      [1, [2, [3, {'deep': 'x' * 1000}]]]]:
            self.assertEqual(codec.decode(codec.encode(value)), value)
        got = codec.decode(codec.encode({'f': True}))
        self.assertIs(got['f'], True)
        self.assertIs(type(codec.decode(codec.encode([True]))[0]), int)
        self.assertEqual(codec.decode(codec.encode({'l': (1, 2)})), {'l': [1, 2]})

    def test_value_table(self):
        cases = [
            (0, 'ignored', None),
            (1, struct.pack('<i', -5), -5),
            (2, struct.pack('<q', -2 ** 40), -2 ** 40),
            (3, 'a\0b', 'a\0b'),
            (11, 'xy', 'xy'),
            (12, '', ''),
            (4, struct.pack('<f', 0.5), 0.5),
            (5, '\x07', True),
            (5, '\x00', False),
            (6, struct.pack('<d', -1.25), -1.25),
            (13, struct.pack('<i', 2 ** 31 - 1), 2 ** 31 - 1),
            (14, '\xff\xff', -1),
            (15, '\xff', 255),
            (7, dict_of(entry('x', 15, '\x01')), {'x': 1}),
            (7, '', {}),
            (7, list_of(), {}),
            (8, list_of(element(15, '\x02')), [2]),
        ]
        for tag, raw, expected in cases:
            got = codec.decode(dict_of(entry('v', tag, raw)))
            self.assertEqual(got, {'v': expected}, 'tag %d' % tag)
            self.assertIs(type(got['v']), type(expected), 'tag %d' % tag)
            self.assertEqual(codec.decode(list_of(element(tag, raw))), [expected], 'tag %d' % tag)

    def test_skipped_entries_leave_their_neighbours(self):
        payload = dict_of(entry('a', 1, struct.pack('<i', 1)),
                          entry('b', 9, 'zz'),
                          entry('c', 16, 'zz'),
                          entry('d', 1, '\x01\x00'),        # too short for its tag
                          entry('e', 5, ''),
                          entry(5, 1, struct.pack('<i', 5), key_type=14),
                          entry(6, 1, struct.pack('<i', 6), key_type=1),
                          entry('z', 12, 'last'))
        self.assertEqual(codec.decode(payload), {'a': 1, 6: 6, 'z': 'last'})
        self.assertEqual(codec.decode(list_of(element(1, struct.pack('<i', 1)), element(10, ''),
                                              element(6, 'short'), element(12, 'ok'))), [1, 'ok'])
        # Nested lists are made at the size their header gives: skipped elements, and a
        # count larger than the elements there are, leave exactly the decoded ones.
        inner = list_of(element(1, struct.pack('<i', 1)), element(10, ''), element(12, 'ok'))
        lying = header(8, 1000) + element(12, 'a') + element(12, 'b')
        self.assertEqual(codec.decode(dict_of(entry('l', 8, inner), entry('m', 8, lying))),
                         {'l': [1, 'ok'], 'm': ['a', 'b']})
        self.assertEqual(codec.decode(list_of(element(8, lying))), [['a', 'b']])

    def test_repeated_key_keeps_the_last_value(self):
        self.assertEqual(codec.decode(dict_of(entry('k', 15, '\x01'), entry('k', 15, '\x02'))), {'k': 2})
        # The last one counts even when it cannot be decoded, and wherever it is.
        self.assertEqual(codec.decode(dict_of(entry('k', 15, '\x01'), entry('j', 15, '\x03'),
                                              entry('k', 9, ''))), {'j': 3})
        self.assertEqual(codec.decode(dict_of(entry('n', 7, dict_of(entry('k', 15, '\x01'), entry('k', 16, ''))))),
                         {'n': {}})
        # A text key ends at its NUL; a 16-bit key type is another key, not read.
        self.assertEqual(codec.decode(dict_of(entry('k', 15, '\x01'), entry('k\0x', 15, '\x02'),
                                              entry(7, 15, '\x05', key_type=14))), {'k': 2})

    def test_text_keys_end_at_their_first_nul_however_often_they_repeat(self):
        # Keys of the same length and edges, with and without a NUL, in every item of a list.
        one = dict_of(raw_entry('ab\0\0', 15, '\x01'), raw_entry('abc\0', 15, '\x02'),
                      raw_entry('abd\0', 15, '\x03'), raw_entry('ab\0cd', 15, '\x04'),
                      raw_entry('abc', 15, '\x05'), raw_entry('\0z', 15, '\x06'), raw_entry('q', 15, '\x07'),
                      raw_entry('k' * 255 + '\0', 15, '\x08'), raw_entry('k' * 40 + '\0', 15, '\x09'))
        expected = {'ab': 4, 'abc': 5, 'abd': 3, '': 6, 'q': 7, 'k' * 40: 9}
        self.assertEqual(codec.decode(list_of(*[element(7, one)] * 3)), [expected] * 3)
        self.assertEqual(codec.decode(one), expected)

    def test_decoding_into_a_filled_target_adds_to_it(self):
        target = {'old': 1, 'k': 0}
        self.assertTrue(codec.decode_into(dict_of(entry('k', 15, '\x02'), entry('old', 9, '')), target))
        self.assertEqual(target, {'old': 1, 'k': 2})
        items = [0]
        self.assertTrue(codec.decode_into(list_of(element(15, '\x01')), items))
        self.assertEqual(items, [0, 1])

    def test_payloads_that_are_no_container(self):
        for payload in ['', '\x07', '\x07\x01\x00\x00', '\x03\x00\x00\x00\x00', '\x00' * 16]:
            self.assertIsNone(codec.decode(payload), repr(payload))
        target = {}
        self.assertTrue(codec.decode_into(list_of(element(15, '\x01')), target))
        self.assertEqual(target, {})   # a list does not go into a dict
        items = []
        self.assertTrue(codec.decode_into(dict_of(entry('a', 15, '\x01')), items))
        self.assertEqual(items, [])

    def test_every_cut_of_a_payload_decodes(self):
        value = {'a': 1, 'l': [1, 'two', {'x': 2.5}], 'n': {'m': {'k': 'v'}}}
        payload = codec.encode(value)
        for cut in range(len(payload)):
            got = codec.decode(payload[:cut])
            if cut < 5:
                self.assertIsNone(got)
            else:
                self.assertIsInstance(got, dict)
        self.assertEqual(codec.decode(payload + 'trailing'), value)

    def test_nesting_beyond_the_limit_is_skipped(self):
        self.assertEqual(depth_of(codec.decode(nested_dicts(64))), 64)
        got = codec.decode(nested_dicts(100000))
        self.assertEqual(depth_of(got), 64)
        innermost = got
        for _ in range(63):
            innermost = innermost['a']
        self.assertEqual(innermost, {})   # the 65th level was refused: its entry is absent

    def test_no_references_are_lost_or_kept(self):
        payload = codec.encode({'n': [None] * 10, 't': True, 'l': [{'x': 1}] * 5})
        gc.collect()
        nones = sys.getrefcount(None)
        trues = sys.getrefcount(True)
        objects = len(gc.get_objects())
        for _ in xrange(200):
            codec.decode(payload)
        gc.collect()
        # Each decode makes 8 containers and takes 10 references on None and
        # one on True: any fault would show 200 times over.
        self.assertLess(abs(len(gc.get_objects()) - objects), 10)
        self.assertLess(abs(sys.getrefcount(None) - nones), 10)
        self.assertLess(abs(sys.getrefcount(True) - trues), 10)


if __name__ == '__main__':
    unittest.main()
