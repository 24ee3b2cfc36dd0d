"""The value types: constructors, property kinds, points, rectangles and views."""
import gc
import sys
import unittest

import stage2d as sg

F32_TENTH = 0.10000000149011612  # 0.1 after the round trip through single precision

# Every value type with its scalar and structured properties (name, kind).
# Kinds: 'f' float, 'b' byte, 'I' uint32, or the value type of a structured part.
FIELDS = {
    sg.SGPoint: [('x', 'f'), ('y', 'f')],
    sg.SGSize: [('width', 'f'), ('height', 'f')],
    sg.SGRect: [('origin', sg.SGPoint), ('size', sg.SGSize)],
    sg.sgColor3B: [('r', 'b'), ('g', 'b'), ('b', 'b')],
    sg.sgColor4B: [('r', 'b'), ('g', 'b'), ('b', 'b'), ('a', 'b')],
    sg.sgColor4F: [('r', 'f'), ('g', 'f'), ('b', 'f'), ('a', 'f')],
    sg.sgVertex2F: [('x', 'f'), ('y', 'f')],
    sg.sgVertex3F: [('x', 'f'), ('y', 'f'), ('z', 'f')],
    sg.sgTex2F: [('u', 'f'), ('v', 'f')],
    sg.sgBlendFunc: [('src', 'I'), ('dst', 'I')],
    sg.sgTexParams: [('minFilter', 'I'), ('magFilter', 'I'), ('wrapS', 'I'), ('wrapT', 'I')],
    sg.sgPointSprite: [('pos', sg.sgVertex2F), ('color', sg.sgColor4B), ('size', 'f')],
    sg.sgV2F_C4B_T2F: [('vertices', sg.sgVertex2F), ('colors', sg.sgColor4B), ('texCoords', sg.sgTex2F)],
    sg.sgV2F_C4F_T2F: [('vertices', sg.sgVertex2F), ('colors', sg.sgColor4F), ('texCoords', sg.sgTex2F)],
    sg.sgV3F_C4B_T2F: [('vertices', sg.sgVertex3F), ('colors', sg.sgColor4B), ('texCoords', sg.sgTex2F)],
}
QUADS = {
    sg.sgQuad2: sg.sgVertex2F,
    sg.sgQuad3: sg.sgVertex3F,
    sg.sgV2F_C4B_T2F_Quad: sg.sgV2F_C4B_T2F,
    sg.sgV3F_C4B_T2F_Quad: sg.sgV3F_C4B_T2F,
    sg.sgV2F_C4F_T2F_Quad: sg.sgV2F_C4F_T2F,
    sg.sgT2F_Quad: sg.sgTex2F,
}
CORNERS = ['tl', 'tr', 'bl', 'br']  # positional order of the quad constructors
for _quad, _corner in QUADS.items():
    FIELDS[_quad] = [(c, _corner) for c in CORNERS]


def leaves(obj, prefix=''):
    """[(path, value)] of every scalar inside a value object, parts walked."""
    out = []
    for name, kind in FIELDS[type(obj) if type(obj) in FIELDS else type(obj).__mro__[1]]:
        value = getattr(obj, name)
        if isinstance(kind, str):
            out.append((prefix + name, value))
        else:
            out.extend(leaves(value, prefix + name + '.'))
    return out


def filled(cls, seed=1):
    """An object of `cls` whose every scalar differs, built through its properties."""
    obj = cls()
    for name, kind in FIELDS[cls]:
        if kind == 'f':
            setattr(obj, name, seed + 0.5)
        elif kind in ('b', 'I'):
            setattr(obj, name, seed)
        else:
            setattr(obj, name, filled(kind, seed))
        seed += 7
    return obj


class ConstructorTest(unittest.TestCase):
    def test_every_type_starts_zero(self):
        for cls in FIELDS:
            self.assertTrue(all(v == 0 for _, v in leaves(cls())), cls.__name__)

    def test_scalar_constructors_positional_and_keywords(self):
        cases = [
            (sg.SGPoint(3, 4), {'x': 3.0, 'y': 4.0}),
            (sg.SGPoint(y=2), {'x': 0.0, 'y': 2.0}),
            (sg.SGPoint(0.1), {'x': F32_TENTH}),
            (sg.SGSize(height=5), {'width': 0.0, 'height': 5.0}),
            (sg.sgColor3B(300, -1, 256), {'r': 44, 'g': 255, 'b': 0}),
            (sg.sgColor4B(a=7), {'r': 0, 'a': 7}),
            (sg.sgColor4F(0.25, 0.5, 0.75, 1), {'r': 0.25, 'b': 0.75, 'a': 1.0}),
            (sg.sgVertex3F(z=-1.5), {'x': 0.0, 'z': -1.5}),
            (sg.sgTex2F(v=1), {'u': 0.0, 'v': 1.0}),
            (sg.sgBlendFunc(0x302, dst=0x303), {'src': 0x302, 'dst': 0x303}),
            (sg.sgTexParams(wrapT=0x812F), {'minFilter': 0, 'wrapT': 0x812F}),
        ]
        for obj, expected in cases:
            for name, value in expected.items():
                self.assertEqual(getattr(obj, name), value, (type(obj).__name__, name))

    def test_rect_constructor(self):
        r = sg.SGRect(1, 2, height=4)
        self.assertEqual((r.origin.x, r.origin.y, r.size.width, r.size.height), (1.0, 2.0, 0.0, 4.0))

    def test_arguments_that_do_not_parse_leave_zero_and_no_error(self):
        for make in [lambda: sg.SGPoint('a', 1), lambda: sg.SGPoint(1, 2, 3), lambda: sg.SGRect(1, z=2),
                     lambda: sg.sgColor3B(1, 2, None), lambda: sg.sgColor4B(2 ** 40),
                     lambda: sg.sgPointSprite(sg.sgVertex2F(1, 1), sg.sgColor4B(1), 'big')]:
            obj = make()
            self.assertTrue(all(v == 0 for _, v in leaves(obj)), type(obj).__name__)

    def test_point_sprite_uses_only_parts_of_their_own_type(self):
        s = sg.sgPointSprite(sg.sgVertex2F(1, 2), sg.sgColor4B(3, 4, 5, 6), 7)
        self.assertEqual(leaves(s), [('pos.x', 1.0), ('pos.y', 2.0), ('color.r', 3), ('color.g', 4),
                                     ('color.b', 5), ('color.a', 6), ('size', 7.0)])
        s = sg.sgPointSprite(sg.SGPoint(1, 2), (3, 4, 5, 6), 7)
        self.assertEqual([v for _, v in leaves(s)], [0, 0, 0, 0, 0, 0, 7.0])

    def test_vertex_record_constructor(self):
        v = sg.sgV2F_C4F_T2F(sg.sgVertex2F(1, 2), texCoords=sg.sgTex2F(0.5, 1))
        self.assertEqual(leaves(v), [('vertices.x', 1.0), ('vertices.y', 2.0), ('colors.r', 0.0), ('colors.g', 0.0),
                                     ('colors.b', 0.0), ('colors.a', 0.0), ('texCoords.u', 0.5),
                                     ('texCoords.v', 1.0)])

    def test_quad_corners_positional_and_by_name(self):
        for quad, corner in QUADS.items():
            parts = [filled(corner, seed) for seed in (1, 2, 3, 4)]
            expected = dict(zip(CORNERS, [leaves(p) for p in parts]))
            for q in (quad(*parts), quad(br=parts[3], bl=parts[2], tr=parts[1], tl=parts[0])):
                for name in CORNERS:
                    self.assertEqual(leaves(getattr(q, name)), expected[name], (quad.__name__, name))

    def test_quad_with_wrong_corner_types_stays_zero(self):
        for args in [(), (sg.sgVertex3F(1, 1, 1),), (5, 'x', None, sg.SGPoint(1, 1))]:
            q = sg.sgQuad2(*args)
            self.assertTrue(all(v == 0 for _, v in leaves(q)), args)
        q = sg.sgQuad2(5, sg.sgVertex2F(1, 2))
        self.assertEqual((q.tl.x, q.tr.x, q.tr.y), (0.0, 1.0, 2.0))


class PropertyKindTest(unittest.TestCase):
    def test_property_tables_hold_exactly_the_fields(self):
        computed = {sg.SGPoint: ['isZero', 'length'],
                    sg.SGRect: ['MinX', 'MidX', 'MaxX', 'MinY', 'MidY', 'MaxY']}
        for cls, fields in FIELDS.items():
            names = [k for k, v in vars(cls).items() if type(v).__name__ == 'getset_descriptor']
            self.assertEqual(sorted(names), sorted([n for n, _ in fields] + computed.get(cls, [])), cls.__name__)

    def test_scalar_writes_convert_like_the_interpreter(self):
        writes = {
            'f': [(1.5, 1.5), (3, 3.0), (0.1, F32_TENTH), (-2 ** 20, -1048576.0)],
            'b': [(255, 255), (256, 0), (300, 44), (-1, 255), (7.9, 7), (2 ** 40 + 3, 3), (-2 ** 70 - 2, 254)],
            'I': [(5, 5), (2 ** 32 + 5, 5), (-1, 0xFFFFFFFF), (0x8000, 0x8000)],
        }
        for cls, fields in FIELDS.items():
            for name, kind in fields:
                if not isinstance(kind, str):
                    continue
                obj = cls()
                for written, read in writes[kind]:
                    setattr(obj, name, written)
                    self.assertEqual(getattr(obj, name), read, (cls.__name__, name, written))
                    self.assertIs(type(getattr(obj, name)), float if kind == 'f' else int)

    def test_writes_that_do_not_convert_are_ignored(self):
        for cls, fields in FIELDS.items():
            obj = filled(cls)
            before = leaves(obj)
            for name, _ in fields:
                setattr(obj, name, 'not a number')
                setattr(obj, name, None)
                delattr(obj, name)
            self.assertEqual(leaves(obj), before, cls.__name__)

    def test_structured_write_copies_a_value_of_the_part_type(self):
        q = sg.sgQuad2()
        v = sg.sgVertex2F(1, 2)
        q.bl = v
        v.x = 9
        self.assertEqual((q.bl.x, q.bl.y), (1.0, 2.0))
        q.bl = sg.SGPoint(5, 5)  # same layout, other type: ignored
        q.tr = sg.sgVertex3F(5, 5, 5)
        self.assertEqual(leaves(q), [('tl.x', 0.0), ('tl.y', 0.0), ('tr.x', 0.0), ('tr.y', 0.0),
                                     ('bl.x', 1.0), ('bl.y', 2.0), ('br.x', 0.0), ('br.y', 0.0)])

    def test_read_only_properties(self):
        for obj, name in [(sg.SGPoint(), 'isZero'), (sg.SGPoint(), 'length'), (sg.SGRect(), 'MidX')]:
            self.assertRaises(AttributeError, setattr, obj, name, 1)


class PointTest(unittest.TestCase):
    def test_length_and_zero(self):
        self.assertEqual(sg.SGPoint(3, 4).length, 5.0)
        self.assertTrue(sg.SGPoint(0, 0).isZero)
        self.assertTrue(sg.SGPoint(0.0, -0.0).isZero)
        self.assertFalse(sg.SGPoint(0, 1e-30).isZero)
        self.assertIs(sg.SGPoint().isZero, True)

    def test_arithmetic_gives_new_points(self):
        p, q = sg.SGPoint(1, 2), sg.SGPoint(0.5, 4)
        s, d = p.add(q), p.sub(q)
        self.assertIs(type(s), sg.SGPoint)
        self.assertEqual((s.x, s.y, d.x, d.y), (1.5, 6.0, 0.5, -2.0))
        s.x = 100
        self.assertEqual(p.x, 1.0)
        self.assertEqual(sg.SGPoint(0, 0).distance(sg.SGPoint(3, -4)), 5.0)

    def test_equals(self):
        p = sg.SGPoint(1, 1)
        self.assertTrue(p.equals(sg.SGPoint(1, 1)))
        self.assertTrue(p.equals(sg.SGPoint(1.05, 0.95), 0.1))
        self.assertFalse(p.equals(sg.SGPoint(1.05, 0.95)))
        self.assertTrue(p.equals(sg.SGPoint(2, 0), 1.0))  # bounds included
        self.assertFalse(p.equals(sg.SGPoint(2.5, 1), 1.0))

    def test_arguments_of_the_wrong_type_give_false(self):
        p = sg.SGPoint(1, 1)
        calls = [lambda: p.equals(5), lambda: p.add(3), lambda: p.sub(sg.sgVertex2F(1, 1)),
                 lambda: p.distance(None), lambda: p.equals(), lambda: p.add(), lambda: p.equals(p, 'x')]
        for call in calls:
            self.assertIs(call(), False)


class RectTest(unittest.TestCase):
    def test_edges_and_middle(self):
        r = sg.SGRect(0, 0, 10, 10)
        self.assertTrue(r.containsPoint(sg.SGPoint(10, 10)))
        self.assertTrue(r.containsPoint(sg.SGPoint(0, 0)))
        self.assertFalse(r.containsPoint(sg.SGPoint(10.001, 5)))
        self.assertTrue(r.intersectsRect(sg.SGRect(10, 10, 5, 5)))
        self.assertFalse(r.intersectsRect(sg.SGRect(10.5, 0, 5, 5)))
        self.assertTrue(r.intersectsRect(sg.SGRect(-5, -5, 30, 30)))
        self.assertEqual(r.MidX, 5.0)
        r = sg.SGRect(1, 2, 3, 5)
        self.assertEqual([r.MinX, r.MidX, r.MaxX, r.MinY, r.MidY, r.MaxY], [1.0, 2.5, 4.0, 2.0, 4.5, 7.0])

    def test_arguments_of_the_wrong_type_give_false(self):
        r = sg.SGRect(0, 0, 10, 10)
        for call in [lambda: r.containsPoint(5), lambda: r.containsPoint(sg.sgVertex2F(1, 1)),
                     lambda: r.intersectsRect(sg.SGPoint(1, 1)), lambda: r.intersectsRect()]:
            self.assertIs(call(), False)

    def test_parts_of_a_script_made_rect_are_live(self):
        r = sg.SGRect(0, 0, 10, 10)
        r.origin.x = 7
        r.size.height = 2
        self.assertEqual((r.MinX, r.MaxX, r.MaxY), (7.0, 17.0, 2.0))
        r.origin = sg.SGPoint(-1, -2)
        r.size = sg.SGPoint(50, 50)  # not a size: ignored
        self.assertEqual((r.MinX, r.MinY, r.MaxX), (-1.0, -2.0, 9.0))


class ViewTest(unittest.TestCase):
    def test_view_chain_writes_into_the_quad(self):
        q = sg.sgV3F_C4B_T2F_Quad()
        q.tl.vertices.x = 1.0
        q.br.colors.a = 300
        q.bl.texCoords = sg.sgTex2F(0.25, 0.75)
        self.assertEqual(q.tl.vertices.x, 1.0)
        self.assertEqual(q.br.colors.a, 44)
        self.assertEqual((q.bl.texCoords.u, q.bl.texCoords.v), (0.25, 0.75))
        self.assertEqual(sum(1 for _, v in leaves(q) if v != 0), 4)

    def test_view_keeps_its_owner_alive(self):
        q = sg.sgV2F_C4B_T2F_Quad()
        base = sys.getrefcount(q)
        colors = q.tr.colors
        self.assertEqual(sys.getrefcount(q), base + 1)  # held by the corner view that `colors` holds
        colors.g = 9
        del q
        gc.collect()
        others = [filled(sg.sgV2F_C4B_T2F_Quad, seed) for seed in range(50)]
        self.assertEqual(leaves(colors), [('r', 0), ('g', 9), ('b', 0), ('a', 0)])
        corner = sg.sgQuad2(sg.sgVertex2F(1, 2)).tl
        others += [sg.sgQuad2(sg.sgVertex2F(5, 5)) for _ in range(50)]
        self.assertEqual((corner.x, corner.y), (1.0, 2.0))
        corner.x = 3  # the storage is still there to write
        self.assertEqual(corner.x, 3.0)

    def test_a_view_holds_one_reference_to_its_owner(self):
        p = sg.sgPointSprite()
        base = sys.getrefcount(p)
        views = [p.pos, p.color, p.pos]
        self.assertEqual(sys.getrefcount(p), base + 3)
        del views
        self.assertEqual(sys.getrefcount(p), base)


class SubclassTest(unittest.TestCase):
    class Point(sg.SGPoint):
        def doubled(self):
            return sg.SGPoint(self.x * 2, self.y * 2)

    class Vertex(sg.sgVertex2F):
        pass

    class Rect(sg.SGRect):
        pass

    def test_subclass_instances_count_as_values(self):
        P = self.Point
        p = P(3, 4)
        self.assertEqual((p.length, p.doubled().x), (5.0, 6.0))
        self.assertTrue(sg.SGPoint(1, 1).add(P(1, 1)).equals(sg.SGPoint(2, 2)))
        self.assertTrue(sg.SGRect(0, 0, 5, 5).containsPoint(P(5, 5)))
        self.assertTrue(sg.SGRect(0, 0, 5, 5).intersectsRect(self.Rect(5, 5, 1, 1)))
        q = sg.sgQuad2(self.Vertex(1, 2), bl=self.Vertex(3, 4))
        self.assertEqual((q.tl.x, q.bl.y), (1.0, 4.0))
        q.br = self.Vertex(7, 8)
        self.assertEqual(q.br.y, 8.0)
        r = sg.SGRect()
        r.origin = P(2, 2)
        self.assertEqual(r.MinX, 2.0)
        s = sg.sgPointSprite(pos=self.Vertex(6, 6))
        self.assertEqual(s.pos.x, 6.0)

    def test_subclass_keeps_its_attributes_and_views(self):
        r = self.Rect(0, 0, 4, 4)
        r.name = 'box'
        r.origin.y = 3
        self.assertEqual((r.name, r.MinY, r.MaxY), ('box', 3.0, 7.0))
        self.assertIs(type(r.origin), sg.SGPoint)


if __name__ == '__main__':
    unittest.main()
