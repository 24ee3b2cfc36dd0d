"""Scroll, list and page views for scripts, driven by real device touches and
fixed frame steps: drags, gliding and bouncing within the bounds, scrolls by
call and by percent, the events in their order, drawing and hit testing only
what is near the view, list items placed by margin and gravity, page turns."""
import unittest

import stage2d
import stage2d_test
from stage2d import SGPoint, SGSize, sgColor3B
from stage2d.extension import UIButton, UILayout, UIListView, UIPageView, UIScrollView, UIWidget

HEIGHT = 640  # the test surface is 960 x 640; device touches count y from the top
DOWN, MOVE, UP = 0, 1, 2
DT = 1.0 / 60


def step(n=1):
    stage2d_test.step(n)


def touch(kind, x, y):
    stage2d_test.touch(kind, 1, x, HEIGHT - y)


def drag(points, frames_between=1):
    """A touch down at the first point, moves through the others, up at the last."""
    touch(DOWN, *points[0])
    for p in points[1:]:
        step(frames_between)
        touch(MOVE, *p)
    step(frames_between)
    touch(UP, *points[-1])


def block(w, h, colour=(255, 0, 0)):
    b = UILayout()
    b.Size = SGSize(w, h)
    b.BackGroundColorType = 1
    b.BackGroundColor = sgColor3B(*colour)
    return b


class Stage(unittest.TestCase):
    """A scroll view on the running scene, taken off afterwards."""

    def setUp(self):
        self.shown = []
        step()

    def tearDown(self):
        for w in self.shown:
            w.removeFromParent()
        step()

    def show(self, widget, x=0, y=0):
        widget.Position = SGPoint(x, y)
        stage2d_test.stage().addChild(widget)
        self.shown.append(widget)
        return widget

    def scroll_view(self, w=200, h=300, inner=(200, 1000), x=100, y=100):
        sv = UIScrollView(py_size=SGSize(w, h))
        sv.InnerContainerSize = SGSize(*inner)
        return self.show(sv, x, y)

    def inner_y(self, sv):
        return round(sv.InnerContainer.Position.y, 3)


class ConstructionTest(unittest.TestCase):
    def test_a_size_makes_a_touchable_gliding_view_and_anything_else_keeps_the_defaults(self):
        sv = UIScrollView(py_size=SGSize(200, 300))
        self.assertEqual((sv.ContentSize.width, sv.ContentSize.height), (200, 300))
        self.assertIs(sv.InnerContainer.TouchEnabled, True)
        self.assertIs(type(sv.InnerContainer), UILayout)
        plain = UIScrollView(py_size=5)
        self.assertEqual((plain.ContentSize.width, plain.ContentSize.height), (0, 0))
        self.assertIs(plain.InnerContainer.TouchEnabled, False)
        for view in (sv, plain, UIScrollView(), UIListView()):
            self.assertIs(view.InnerChip, True)
        sv.InnerChip = 1
        self.assertIs(sv.InnerChip, False)
        stage2d_test.clear_log()
        bad = UIScrollView(1, 2)                   # arguments that do not match: logged, a default view
        self.assertEqual([t for (_, t) in stage2d_test.log_lines()], ['Failed to create ScrollView'])
        self.assertIs(bad.InnerContainer.TouchEnabled, False)
        self.assertEqual(sv.getLeftInParent(), sv.LeftInParent)

    def test_the_inner_container_is_never_smaller_than_the_view(self):
        sv = UIScrollView(py_size=SGSize(200, 300))
        sv.InnerContainerSize = SGSize(50, 2000)
        self.assertEqual((sv.InnerContainerSize.width, sv.InnerContainerSize.height), (200, 2000))
        self.assertEqual(sv.InnerContainer.Position.y, 300 - 2000)   # the top of the content in view
        sv.ContentSize = SGSize(200, 400)                               # a taller view keeps the top in view
        self.assertEqual(sv.InnerContainer.Position.y, 400 - 2000)
        sv.jumpToPercentVertical = 100
        sv.ContentSize = SGSize(200, 2500)                              # taller than the content: both grow
        self.assertEqual((sv.InnerContainerSize.height, sv.InnerContainer.Position.y), (2500, 0))


class DragTest(Stage):
    def test_a_drag_moves_the_content_by_its_distance_and_then_glides_and_stops_within_the_bounds(self):
        sv = self.scroll_view()
        self.assertEqual(self.inner_y(sv), -700)
        touch(DOWN, 200, 150)
        for y in (190, 230, 270):
            step()
            touch(MOVE, 200, y)
        self.assertEqual(self.inner_y(sv), -700 + 120)   # followed the finger exactly
        step()
        touch(UP, 200, 270)
        step()
        glided = self.inner_y(sv)
        self.assertGreater(glided, -580)                 # still moving after the release
        step(120)
        stopped = self.inner_y(sv)
        step(5)
        self.assertEqual(self.inner_y(sv), stopped)
        self.assertTrue(-700 <= stopped <= 0, stopped)
        self.assertGreater(stopped, glided)

    def test_a_fling_past_an_edge_stops_at_it_and_with_bouncing_springs_back(self):
        for bounce in (False, True):
            sv = self.scroll_view()
            sv.BounceEnabled = bounce
            drag([(200, 120), (200, 320), (200, 520)])   # 200 points a frame toward the bottom edge
            highest = self.inner_y(sv)
            for _ in range(120):
                step()
                highest = max(highest, self.inner_y(sv))
            self.assertEqual(self.inner_y(sv), 0, bounce)
            self.assertEqual(highest > 0, bounce)
            sv.removeFromParent()
            self.shown.remove(sv)

    def test_only_the_scroll_direction_moves(self):
        sv = self.scroll_view(inner=(600, 1000))
        sv.Direction = 2   # horizontal
        drag([(200, 150), (150, 250)])
        step(120)
        self.assertEqual(self.inner_y(sv), -700)
        self.assertLess(sv.InnerContainer.Position.x, 0)
        self.assertGreaterEqual(sv.InnerContainer.Position.x, 200 - 600)


class ScrollByCallTest(Stage):
    def test_percent_positions_count_from_the_top(self):
        sv = self.scroll_view()
        for percent, y in ((0, -700), (50, -350), (100, 0)):
            sv.jumpToPercentVertical = percent
            self.assertEqual(self.inner_y(sv), y, percent)

    def test_a_timed_scroll_is_linear_unless_attenuated_only_by_true(self):
        sv = self.scroll_view()
        sv.scrollToPercentVertical(50, 0.5, 1)     # 1 is not True: linear
        step(15)
        self.assertAlmostEqual(self.inner_y(sv), -700 + 350 * 0.5, delta=0.5)
        step(20)
        self.assertEqual(self.inner_y(sv), -350)
        sv.scrollToTop(0.5, True)                   # eased: beyond half way at half time
        step(15)
        self.assertLess(self.inner_y(sv), -350 - 175 - 50)
        step(20)
        self.assertEqual(self.inner_y(sv), -700)
        sv.scrollToBottom(0, False)
        self.assertEqual(self.inner_y(sv), 0)

    def test_offsets_by_property_stay_within_the_bounds(self):
        sv = self.scroll_view()
        sv.scrollToCurPosY = 100
        self.assertEqual(self.inner_y(sv), -600)
        sv.scrollToCurPosX = 100                    # vertical view: no sideways move
        self.assertEqual(sv.InnerContainer.Position.x, 0)
        sv.scrollToCurPosY = 5000
        self.assertEqual(self.inner_y(sv), 0)


class EventTest(Stage):
    def test_touch_events_come_in_order_and_a_later_touch_method_replaces_the_listener(self):
        sv = self.scroll_view()
        events, pushed = [], []
        sv.addTouchEventListener(events.append)
        drag([(200, 150), (200, 180), (200, 210)])
        step()
        self.assertEqual(events, [0, 1, 1, 2])
        self.assertTrue(all(type(e) is long for e in events))
        step(60)
        drag([(200, 150), (200, 160)])
        self.assertEqual(events[4:], [0, 1, 2])    # still listening in later frames
        sv.addPushDownEvent(pushed.append)
        step(60)
        drag([(200, 150), (200, 160)])
        self.assertEqual(len(events), 7)
        self.assertEqual(len(pushed), 1)

    def test_scroll_events_report_moves_and_the_edge_reached(self):
        sv = self.scroll_view()
        events = []
        sv.addEventListenerScrollView(events.append)
        sv.scrollToBottom(0.2, False)
        step(20)
        self.assertEqual(set(events[:-1]), {4})   # scrolling, every frame
        self.assertEqual(events[-1], 1)           # then the bottom reached
        del events[:]
        sv.jumpToPercentVertical = 0
        self.assertEqual(events, [4, 0])

    def test_a_raising_listener_is_reported_and_stays(self):
        sv = self.scroll_view()
        calls = []

        def boom(kind):
            calls.append(kind)
            raise RuntimeError('listener')
        sv.addTouchEventListener(boom)
        drag([(200, 150), (200, 160)])
        step()
        self.assertEqual(calls, [0, 1, 2])


class VisibleItemsTest(Stage):
    """Children of a vertical view 300 high at the scene's origin: drawn when their
    y lies within one and a half of their height outside the view."""

    def draws_with(self, child_y, chip=True, direction=1, clipping=False, child_x=0):
        sv = self.scroll_view(w=200, h=300, inner=(200, 300), x=0, y=0)
        sv.Direction = direction
        sv.InnerChip = chip
        sv.InnerContainer.ClippingEnabled = clipping
        step()
        base = stage2d_test.draw_calls()
        child = block(200, 50)
        child.Position = SGPoint(child_x, child_y)
        sv.addChild(child)
        step()
        drawn = stage2d_test.draw_calls() - base
        sv.removeFromParent()
        self.shown.remove(sv)
        return drawn

    def test_children_near_the_view_are_drawn_and_the_others_are_not(self):
        cases = [(374, True, 1), (376, True, 0), (-74, True, 1), (-76, True, 0), (376, False, 1), (-76, False, 1)]
        for y, chip, drawn in cases:
            self.assertEqual(self.draws_with(y, chip), drawn, (y, chip))

    def test_both_directions_need_both_axes_near(self):
        # 200 wide children of a 200 wide view: near while x < 200 + 300.
        self.assertEqual(self.draws_with(100, direction=3, child_x=499), 1)
        self.assertEqual(self.draws_with(100, direction=3, child_x=501), 0)
        self.assertEqual(self.draws_with(376, direction=3, child_x=0), 0)
        self.assertEqual(self.draws_with(100, direction=2, child_x=501), 0)
        self.assertEqual(self.draws_with(5000, direction=2, child_x=0), 1)

    def test_no_direction_draws_no_child_and_clipping_draws_every_child(self):
        self.assertEqual(self.draws_with(100, direction=0), 0)
        self.assertEqual(self.draws_with(5000, clipping=True), 1)

    def test_content_outside_the_view_takes_no_touch(self):
        sv = self.scroll_view(inner=(200, 1000))
        b = UIButton()
        b.Size = SGSize(100, 40)
        b.Position = SGPoint(100, 100)          # inner y is -700: at 100 - 700 + 100 = -500 on screen, out of view
        sv.addChild(b)
        inside = UIButton()
        inside.Size = SGSize(100, 40)
        inside.Position = SGPoint(100, 900)     # 900 - 700 = 200 above the view's bottom: in view
        sv.addChild(inside)
        released = []
        b.addReleaseEvent(released.append)
        inside.addReleaseEvent(released.append)
        step()
        touch(DOWN, 200, 300)
        touch(UP, 200, 300)
        self.assertEqual(len(released), 1)
        self.assertEqual(released[0].Position.y, 900)


class ListTest(Stage):
    def list_view(self, margin=10, gravity=None):
        lv = UIListView()
        lv.Size = SGSize(200, 300)
        lv.ItemsMargin = margin
        if gravity is not None:
            lv.Gravity = gravity
        return lv

    def placed(self, lv):
        lv.refreshView()
        return [(round(i.Position.x, 3), round(i.Position.y, 3)) for i in lv.getItems()]

    def test_items_stack_from_the_top_with_their_margins_through_inserts_and_removals(self):
        lv = self.list_view()
        for _ in range(3):
            lv.pushBackCustomItem(block(100, 50))
        self.assertEqual(self.placed(lv), [(50, 250), (50, 190), (50, 130)])
        lv.insertCustomItem(block(100, 80), 1)
        self.assertEqual(self.placed(lv), [(50, 250), (50, 160), (50, 100), (50, 40)])
        lv.removeItem(0)
        self.assertEqual(self.placed(lv), [(50, 220), (50, 160), (50, 100)])
        lv.removeLastItem()
        lv.getItem(0).removeFromParent()        # an item that leaves on its own leaves the list
        self.assertEqual(self.placed(lv), [(50, 250)])
        lv.removeAllItems()
        self.assertEqual(lv.getItems(), [])

    def test_a_longer_list_grows_the_inner_container_and_gravity_places_across(self):
        for gravity, x in ((0, 0), (1, 100), (2, 50)):
            lv = self.list_view(margin=20, gravity=gravity)
            for _ in range(6):
                lv.pushBackCustomItem(block(100, 50))
            positions = self.placed(lv)
            self.assertEqual(lv.InnerContainerSize.height, 6 * 50 + 5 * 20)
            self.assertEqual(positions[0], (x, 400 - 50))
            self.assertEqual(positions[-1], (x, 0))

    def test_default_items_copy_the_model_and_items_come_back_as_binding_objects(self):
        lv = self.list_view()
        model = UIButton()
        model.Size = SGSize(120, 30)
        model.Name = 'row'
        lv.setItemModel(model)
        lv.pushBackDefaultItem()
        lv.insertDefaultItem(0)
        mine = UIButton()
        lv.pushBackCustomItem(mine)
        items = lv.getItems()
        self.assertEqual([type(i) for i in items], [UIButton] * 3)
        self.assertEqual([i.Name for i in items[:2]], ['row', 'row'])
        self.assertIsNot(items[2], mine)
        self.assertEqual(lv.getIndex(mine), 2)
        self.assertEqual(lv.getIndex(UIButton()), -1)
        self.assertIsNone(lv.getIndex(5))
        self.assertIsNone(lv.getItem(99))
        outer = UILayout()
        outer.addChild(lv)
        lv.pushBackCustomItem(lv)               # itself or an ancestor would close a loop: refused
        lv.insertCustomItem(outer, 0)
        self.assertEqual(len(lv.getItems()), 3)

    def test_a_touch_on_an_item_selects_it(self):
        lv = self.show(self.list_view(), 100, 100)
        for _ in range(3):
            item = block(200, 50)
            item.TouchEnabled = True
            lv.pushBackCustomItem(item)
        events = []
        lv.addEventListenerListView(events.append)
        step()
        touch(DOWN, 150, 100 + 300 - 60 - 25)    # the middle of the second item
        touch(UP, 150, 100 + 300 - 60 - 25)
        self.assertEqual(lv.CurSelectedIndex, 1)
        self.assertEqual(events, [0, 1])


class PageTest(Stage):
    def page_view(self, pages=3):
        pv = UIPageView()
        pv.Size = SGSize(200, 100)
        for i in range(pages):
            page = block(200, 100, (40 * i, 0, 0))
            page.TouchEnabled = True
            pv.addPage(page)
        return self.show(pv, 100, 100)

    def test_a_swipe_past_half_the_width_turns_the_page_and_a_shorter_one_does_not(self):
        pv = self.page_view()
        turns = []
        pv.addEventListenerPageView(turns.append)
        step()
        drag([(250, 150), (190, 150), (130, 150)])   # 120 to the left
        step(30)
        self.assertEqual(pv.getCurPageIndex(), 1)
        self.assertEqual(turns, [1])
        self.assertEqual(pv.getPage(1).Position.x, 0)
        drag([(250, 150), (220, 150), (190, 150)])   # 60
        step(30)
        self.assertEqual(pv.getCurPageIndex(), 1)
        self.assertEqual(turns, [1])
        self.assertEqual(pv.getPage(1).Position.x, 0)
        drag([(130, 150), (190, 150), (250, 150)])   # 120 to the right
        step(30)
        self.assertEqual(turns, [1, 0])
        self.assertTrue(all(type(t) is long for t in turns))

    def test_a_turn_by_call_shows_only_the_neighbours_of_more_than_three_pages(self):
        pv = self.page_view(5)
        turns = []
        pv.addEventListenerPageView(turns.append)
        pv.scrollToPage(2)
        step(30)
        self.assertEqual(turns, [2])
        self.assertEqual([p.Visible for p in pv.getPages()], [False, True, True, True, False])
        small = self.page_view(3)
        small.getPage(0).Visible = False
        small.addEventListenerPageView(turns.append)
        small.scrollToPage(2)
        step(30)
        self.assertEqual(turns, [2, 2])
        self.assertEqual([p.Visible for p in small.getPages()], [False, True, True])

    def test_a_page_listener_keeps_the_view_only_when_another_object_of_it_registered_it(self):
        # The view's own object lives as long as the view: its listener must not
        # keep the view, or neither ever goes. Another object's listener keeps it
        # while that object lives.
        for own in (True, False):
            pv = self.page_view(3)
            watch = pv.typeto(UIPageView)   # points to the view without keeping it
            holder = pv if own else pv.typeto(UIPageView)
            holder.addEventListenerPageView(lambda index: None)
            step()
            pv.removeFromParent()
            self.shown.remove(pv)
            del pv
            step()
            self.assertEqual(watch.description, None if own else 'PageView', own)
            del holder
            step()
            self.assertIsNone(watch.description, own)

    def test_pages_by_call(self):
        pv = UIPageView()
        pv.addPage(UILayout())
        self.assertEqual(pv.getCurPageIndex(), 0)
        missing = pv.getPage(99)
        self.assertIs(type(missing), UIWidget)
        self.assertIsNone(missing.description)   # holds nothing
        pv.addWidgetToPage(UIButton(), 5, 0)     # 0 is not False: a new page
        self.assertEqual(len(pv.getPages()), 2)
        pv.addWidgetToPage(UIButton(), 5, False)
        pv.addWidgetToPage(pv, 0, True)           # itself: refused
        pv.addPage(pv)
        self.assertEqual(len(pv.getPages()), 2)
        self.assertEqual(pv.getPages()[1].Children[0].description, 'Button')
        pv.insertPage(UILayout(), 0)
        pv.removePageAtIndex(2)
        self.assertEqual(len(pv.getPages()), 2)
        pv.removeAllPages()
        self.assertEqual(pv.getPages(), [])
        self.assertIsNone(pv.onTouchBegan(1, 2, 3))


if __name__ == '__main__':
    unittest.main()
