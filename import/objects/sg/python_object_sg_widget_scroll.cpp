// The scrolling containers: scroll view, list view, page view.
// [SECTION] shared: call sites, item conversion, event handlers
// [SECTION] UIScrollView
// [SECTION] UIListView
// [SECTION] UIPageView
#include "binding/core/Conventions.h"
#include "binding/core/ErrorReport.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "binding/core/WidgetRows.h"
#include "engine/platform/Log.h"
#include "import/objects/sg/python_object_sg_widget.h"

namespace stage2d {
namespace binding {

using extension::UIListView;
using extension::UIPageView;
using extension::UIScrollView;

// ---------------------------------------------------------------- [SECTION] shared

namespace {

// These tags hold no data. Engine names the engine class and kClass is the text handed to guard,
// both read at compile time. Two tags may share one Engine and differ only in the text, so moving
// a member to another tag changes what guard is told about it.
struct ScrollSpacedCall {  // the members whose guard spells the pointer with a space
  using Engine = UIScrollView;
  static constexpr const char* kClass = "ScrollView";
};
struct ScrollCall {
  using Engine = UIScrollView;
  static constexpr const char* kClass = "ScrollView*";
};
struct ListCall {
  using Engine = UIListView;
  static constexpr const char* kClass = "ListView*";
};
struct PageCall {
  using Engine = UIPageView;
  static constexpr const char* kClass = "PageView";
};
struct PageStarCall {
  using Engine = UIPageView;
  static constexpr const char* kClass = "PageView*";
};

// The callers in these sections treat the result as a reference of their own and drop it with
// Py_DECREF once the object has been made.
template <class C>
PyTypeObject* typeOf() {
  return __CPyClassBase::GetType<C>();
}

// An item or page for a script: a script-made one as a new object of its
// wrapper's type (not the script's own object), another widget as its
// description's type, any other engine object as an SGObject; None for none.
PyObject* itemOut(stage2d::SGObject* item) {
  if (!item) Py_RETURN_NONE;
  // This test runs before the widget test because a script-made widget can pass both, and here the
  // wrapper's own type has to win over the one found by description.
  if (auto* wrapper = dynamic_cast<IWrapper*>(item)) return create_object(wrapper->GetPythonType(), item);
  if (UIWidget* widget = extension::asWidget(item)) return widgetByDescription(widget);
  PyTypeObject* type = typeOf<CPySGObject>();
  PyObject* result = create_object(type, item);
  Py_DECREF(type);
  return result;
}

// Builds a new Python list in the order of the vector. A null entry becomes None through itemOut,
// so positions in the list match engine indexes. Changing the list in a script leaves the view
// alone.
template <class T>
PyObject* itemList(const std::vector<T*>& items) {
  PyObject* list = PyList_New(static_cast<Py_ssize_t>(items.size()));
  // PyList_SET_ITEM takes over the reference that itemOut returns, so nothing is released here. If
  // the list could not be allocated, the loop is skipped and null goes back to Python with the
  // error set.
  for (size_t i = 0; list && i < items.size(); ++i) PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), itemOut(items[i]));
  return list;
}

// Calls `callable` with one long; an exception is reported and cleared.
void callWithLong(PyObject* callable, long value) {
  // Engine events can still arrive once the interpreter has been shut down, and calling into
  // Python then would crash, so the event is dropped.
  if (!callable || !Py_IsInitialized()) return;
  // The N format hands the new long over to the argument tuple, so it needs no Py_DECREF. The
  // parentheses make that tuple explicit, with one element.
  PyObject* result = PyObject_CallFunction(callable, const_cast<char*>("(N)"), PyLong_FromLong(value));
  Py_XDECREF(result);
  // Must run after each call: no Python caller is waiting for the exception, and one left pending
  // would surface in some unrelated later call.
  ReportPythonError();
}

}  // namespace

// A script callable hearing a scroll view's scroll events or a list view's
// selection events, called with the event type. The binding keeps it for the
// rest of the run; the view points to it without owning it.
class UIContainerEventHandler : public stage2d::SGObject {
 public:
  // Makes a handler and installs it as the view's listener. Pass true for list only when the view
  // really is a UIListView, because the casts below and in the destructor rely on it without a
  // check.
  static UIContainerEventHandler* create(PyObject* callable, UIScrollView* view, bool list) {
    auto* handler = new UIContainerEventHandler();  // the binding's reference
    Py_INCREF(callable);
    handler->m_callable = callable;
    handler->m_list = list;
    handler->m_view = view;
    // Registers the address of m_view so that it is cleared when the view goes. Without the link
    // the destructor would use a dangling pointer.
    view->addWeakLink(&handler->m_view);
    if (list)
      static_cast<UIListView*>(view)->addEventListenerListView(
          handler, listvieweventselector(UIContainerEventHandler::onListEvent));
    else
      view->addEventListenerScrollView(handler, scrollvieweventselector(UIContainerEventHandler::onScrollEvent));
    // The view holds no reference, so this hold is what keeps the listener alive. A later handler
    // for the same event takes over as target, but the earlier one and its callable stay in
    // memory.
    holdUntilTheEnd(handler);
    return handler;
  }
  // The sender is ignored, and the script receives only the number of the event type.
  void onScrollEvent(stage2d::SGObject*, extension::ScrollviewEventType type) { callWithLong(m_callable, type); }
  void onListEvent(stage2d::SGObject*, extension::ListViewEventType type) { callWithLong(m_callable, type); }
  // Detaches from the view when it still points here, and drops the callable.
  ~UIContainerEventHandler() override {
    // Null means the view went first, so there is nothing to detach from.
    if (auto* view = static_cast<UIScrollView*>(m_view)) {
      // The target is compared with this handler because a newer one may have taken its place, and
      // clearing blindly would silence that one.
      if (m_list && static_cast<UIListView*>(view)->getListViewEventTarget() == this)
        static_cast<UIListView*>(view)->addEventListenerListView(nullptr, nullptr);
      if (!m_list && view->getScrollViewEventTarget() == this) view->addEventListenerScrollView(nullptr, nullptr);
      // The view must forget the address of m_view before this object's memory goes, or it would
      // later write into freed memory.
      view->removeWeakLink(&m_view);
    }
    // After interpreter shutdown the callable can no longer be touched, so its reference is simply
    // abandoned.
    if (Py_IsInitialized()) Py_XDECREF(m_callable);
  }

 private:
  UIContainerEventHandler() = default;
  PyObject* m_callable = nullptr;
  // The link can set this to null at any time between events, so test it before each use.
  stage2d::SGObject* m_view = nullptr;  // weak
  // Tells which of the two listener slots this handler was put in, so that the destructor checks
  // and clears the same one.
  bool m_list = false;
};

// A script callable hearing a page view's page turns, called with the new page
// index. With more than three pages only the current page and its neighbours
// stay visible. Holds the callable and keeps the page view alive as long as it
// lives, except the handler of a script-made view's own Python object: that
// object lives as long as its view (the view holds it) and holds this handler,
// so a reference on the view would be a cycle that nothing ever breaks, and the
// view is only pointed to (the link is cleared when it goes).
class UIPageViewTouchEventHandler : public stage2d::SGObject {
 public:
  // The caller owns the returned reference and has to release it. The owner is the Python object
  // whose field will hold the handler; it is compared with the view's own object to decide whether
  // the view is retained.
  static UIPageViewTouchEventHandler* create(PyObject* callable, UIPageView* view, PyObject* owner) {
    auto* handler = new UIPageViewTouchEventHandler();  // the Python object's reference
    Py_INCREF(callable);
    handler->m_callable = callable;
    auto* wrapper = dynamic_cast<IWrapper*>(view);
    // An engine-made view has no wrapper and is kept. A script-made view is kept only when the
    // listener is set through some other Python object than its own.
    handler->m_keepsView = !wrapper || wrapper->GetPythonObject() != owner;
    if (handler->m_keepsView) view->retain();
    handler->m_view = view;
    view->addWeakLink(&handler->m_view);
    // This replaces whatever target the view had. An older handler released afterwards finds that
    // it is no longer the target and leaves this one installed.
    view->addEventListenerPageView(handler, pagevieweventselector(UIPageViewTouchEventHandler::onPageEvent));
    return handler;
  }
  void onPageEvent(stage2d::SGObject*, extension::PageViewEventType) {
    auto* view = static_cast<UIPageView*>(m_view);
    if (!view) return;
    const int idx = view->getCurPageIndex();
    const std::vector<UILayout*>& pages = view->getPages();
    // With three pages or fewer no page's visibility is changed.
    if (pages.size() > 3) {
      for (size_t i = 0; i < pages.size(); ++i) {
        // A null page ends the pass, and the pages after it keep the visibility they had.
        if (!pages[i]) break;
        // The index is made signed because idx - 1 is -1 on the first page, and an unsigned
        // comparison would turn that into a huge number and hide every page.
        const int at = static_cast<int>(i);
        // With five pages and idx 2, pages 1, 2 and 3 are shown and 0 and 4 hidden. With idx 0 the
        // range is -1 to 1, so pages 0 and 1 are shown.
        pages[i]->setVisible(idx - 1 <= at && at <= idx + 1);
      }
    }
    // The call comes last because the script may change the pages or install another listener,
    // which releases this handler. Nothing here reads the view or the handler's fields afterwards.
    callWithLong(m_callable, idx);
  }
  ~UIPageViewTouchEventHandler() override {
    if (auto* view = static_cast<UIPageView*>(m_view)) {
      if (view->getPageViewEventTarget() == this) view->addEventListenerPageView(nullptr, nullptr);
      // The link is removed before the release below, since that release may destroy the view and
      // leave the local pointer dangling.
      view->removeWeakLink(&m_view);
      if (m_keepsView) view->release();
    }
    if (Py_IsInitialized()) Py_XDECREF(m_callable);
  }

 private:
  UIPageViewTouchEventHandler() = default;
  PyObject* m_callable = nullptr;
  stage2d::SGObject* m_view = nullptr;  // weak; also one reference when m_keepsView
  // Fixed in create and read again in the destructor, so that the retain and the release stay
  // paired.
  bool m_keepsView = false;
};

// ---------------------------------------------------------------- [SECTION] UIScrollView

namespace {

// Callers test the result for null and then return None to the script instead of raising.
UIScrollView* scrollOf(PyObject* self) { return engineObject<UIScrollView>(self); }

PyObject* removeChild_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  UIScrollView* view = scrollOf(self);
  UIWidget* child = bridgeIn<UIWidget>(arg);
  // An argument that gives no widget is quietly ignored: the script gets None and no exception.
  if (!view || !child) Py_RETURN_NONE;
  return guard(ScrollCall::kClass, [&] {
    view->removeChild(child, true);
    return pyNone();
  });
}

// scrollToTop / scrollToBottom (time, attenuated): "fO", attenuated only for True.
template <void (UIScrollView::*Scroll)(float, bool)>
PyObject* scrollToEdge_Callable(PyObject* self, PyObject* args) {
  // The engine member is a template argument, so one body serves both directions and each instance
  // is still a plain function that fits in the method table.
  float time = 0;
  PyObject* attenuated = nullptr;
  if (!PyArg_ParseTuple(args, "fO", &time, &attenuated)) return argsFailed();
  UIScrollView* view = scrollOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(ScrollSpacedCall::kClass, [&] {
    (view->*Scroll)(time, attenuated == Py_True);
    return pyNone();
  });
}

PyObject* scrollToPercentVertical_Callable(PyObject* self, PyObject* args) {
  float percent = 0, time = 0;
  // Compared by identity with True further down, so 1 or a non-empty string counts as false.
  PyObject* attenuated = nullptr;
  if (!PyArg_ParseTuple(args, "ffO", &percent, &time, &attenuated)) return argsFailed();
  UIScrollView* view = scrollOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(ScrollCall::kClass, [&] {
    view->scrollToPercentVertical(percent, time, attenuated == Py_True);
    return pyNone();
  });
}

PyObject* getLeftInParent_Callable(PyObject* self, PyObject*) {
  UIScrollView* view = scrollOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(ScrollSpacedCall::kClass, [&] { return PyFloat_FromDouble(view->getLeftInParent()); });
}

// addEventListenerScrollView(callable): the scroll events (SCROLLVIEW_EVENT_*), one listener per view.
PyObject* addEventListenerScrollView_Callable(PyObject* self, PyObject* args) {
  PyObject* callable = nullptr;
  if (!PyArg_ParseTuple(args, "O", &callable)) return argsFailed();
  UIScrollView* view = scrollOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(ScrollCall::kClass, [&] {
    // The returned pointer can be ignored because create has already arranged for the handler to
    // be held. Setting a listener again makes a new handler and does not reuse the old one.
    UIContainerEventHandler::create(callable, view, false);
    return pyNone();
  });
}

PyObject* getter_InnerContainer(PyObject* self, void*) {
  UIScrollView* view = scrollOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(ScrollCall::kClass, [&] {
    PyTypeObject* type = typeOf<CPyLayout>();
    PyObject* result = bridgeOut(type, view->getInnerContainer());
    // The reference from typeOf is needed only while the object is being made.
    Py_DECREF(type);
    return result;
  });
}

}  // namespace

// Rows built with Call or CallWith forward straight to an engine member, while the rest name a
// function above. The last row must stay last, because Python reads the table until it meets the
// end marker.
PyMethodDef CPyUIScrollView::__methods__[] = {
    method("removeChild", removeChild_Callable),
    method<Call<ScrollCall, &SGNode::removeAllChildren>>("removeAllChildren"),
    method("scrollToBottom", scrollToEdge_Callable<&UIScrollView::scrollToBottom>),
    method("scrollToTop", scrollToEdge_Callable<&UIScrollView::scrollToTop>),
    method("scrollToPercentVertical", scrollToPercentVertical_Callable),
    method("getLeftInParent", getLeftInParent_Callable),
    method("addEventListenerScrollView", addEventListenerScrollView_Callable),
    kEndOfMethods,
};

// The three write-only rows are really commands: assigning a number to scrollToCurPosX calls the
// engine method with it, and there is nothing to read back. ContentSize is the size of the view
// itself, while InnerContainerSize is that of the content that scrolls inside it.
PyGetSetDef CPyUIScrollView::__getsets__[] = {
    writeOnly<Float<ScrollSpacedCall, nullptr, &UIScrollView::scrollToCurPosX>>("scrollToCurPosX"),
    writeOnly<Float<ScrollSpacedCall, nullptr, &UIScrollView::scrollToCurPosY>>("scrollToCurPosY"),
    writeOnly<Float<ScrollSpacedCall, nullptr, &UIScrollView::jumpToPercentVertical>>("jumpToPercentVertical"),
    property<BoolIsTrue<ScrollSpacedCall, &UIScrollView::getInnerChip, &UIScrollView::setInnerChip>>("InnerChip"),
    property<Size<ScrollCall, &UIScrollView::getInnerContainerSize, &UIScrollView::setInnerContainerSize>>(
        "InnerContainerSize"),
    property("InnerContainer", getter_InnerContainer, nullptr),
    property<Size<ScrollCall, &UIScrollView::getSize, &UIScrollView::setSize>>("ContentSize"),
    property<Int<ScrollCall, &UIScrollView::getDirection, &UIScrollView::setDirection>>("Direction"),
    property<BoolIsTrue<ScrollCall, &UIScrollView::isBounceEnabled, &UIScrollView::setBounceEnabled>>("BounceEnabled"),
    property<BoolIsTrue<ScrollCall, &UIScrollView::isInertiaScrollEnabled, &UIScrollView::setInertiaScrollEnabled>>(
        "InertiaScrollEnabled"),
    kEndOfProperties,
};

// The wrapper is tied to the Python object here. __init__ creates no engine object and only sets
// up the one it finds.
PyObject* CPyUIScrollView::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__UIScrollViewWrapper>(PyClass::__new__(type, args, kwds));
}

// UIScrollView(py_size=None): an SGSize sizes the view; then its content takes
// touches and a released drag glides. Any other size value stops there.
int CPyUIScrollView::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"py_size", nullptr};
  PyObject* size = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|O", const_cast<char**>(keywords), &size)) {
    // Zero reports success to Python, so the parse error has to be cleared first, or it would
    // surface later in unrelated code.
    PyErr_Clear();
    SGLog("Failed to create ScrollView");
    return 0;
  }
  UIScrollView* view = scrollOf(self);
  if (!view) return 0;
  // None counts as no size given: the view keeps its size and the touch and inertia settings below
  // are still made.
  if (size && size != Py_None) {
    SGSize value;
    if (!toSize(size, &value)) return 0;
    view->setSize(value);
  }
  // The early returns above skip these two settings, so a view built with bad arguments exists but
  // keeps the engine's defaults for both.
  view->getInnerContainer()->setTouchEnabled(true);
  view->setInertiaScrollEnabled(true);
  return 0;
}

// ---------------------------------------------------------------- [SECTION] UIListView

namespace {

// Null is handled by the callers as for scrollOf: the script gets None.
UIListView* listOf(PyObject* self) { return engineObject<UIListView>(self); }

PyObject* insertCustomItem_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  int index = 0;
  if (!PyArg_ParseTuple(args, "Oi", &arg, &index)) return argsFailed();
  UIListView* list = listOf(self);
  UIWidget* item = bridgeIn<UIWidget>(arg);
  if (!list || !item) Py_RETURN_NONE;
  return guard(ListCall::kClass, [&] {
    // The index goes to the engine as the script gave it.
    list->insertCustomItem(item, index);
    return pyNone();
  });
}

PyObject* getItem_Callable(PyObject* self, PyObject* args) {
  int index = 0;
  if (!parseIntArg(args, &index)) return argsFailed();
  UIListView* list = listOf(self);
  if (!list) Py_RETURN_NONE;
  // When the engine has no item for the index and returns null, itemOut turns that into None.
  return guard(ListCall::kClass, [&] { return itemOut(list->getItem(index)); });
}

PyObject* getItems_Callable(PyObject* self, PyObject*) {
  UIListView* list = listOf(self);
  if (!list) Py_RETURN_NONE;
  // The list is a snapshot taken at the call, and items added to the view later do not appear in
  // it.
  return guard(ListCall::kClass, [&] { return itemList(list->getItems()); });
}

PyObject* getIndex_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  UIListView* list = listOf(self);
  UIWidget* item = bridgeIn<UIWidget>(arg);
  if (!list || !item) Py_RETURN_NONE;
  // None therefore means that the argument or the view was unusable; for a real widget the script
  // always gets the engine's number.
  return guard(ListCall::kClass, [&] { return PyInt_FromLong(list->getIndex(item)); });
}

// addEventListenerListView(callable): selection start (0) and end (1) of the touched item.
PyObject* addEventListenerListView_Callable(PyObject* self, PyObject* args) {
  PyObject* callable = nullptr;
  if (!PyArg_ParseTuple(args, "O", &callable)) return argsFailed();
  UIListView* list = listOf(self);
  if (!list) Py_RETURN_NONE;
  return guard(ListCall::kClass, [&] {
    // Passing true records that the view is a UIListView, which lets create cast it back. Scroll
    // and selection events have separate targets, so a list can have one listener of each kind.
    UIContainerEventHandler::create(callable, list, true);
    return pyNone();
  });
}

}  // namespace

PyMethodDef CPyUIListView::__methods__[] = {
    method<CallWith<ListCall, &UIListView::setItemModel, arg::Object<UIWidget>>>("setItemModel"),
    method<Call<ListCall, &UIListView::pushBackDefaultItem>>("pushBackDefaultItem"),
    method<CallWith<ListCall, &UIListView::insertDefaultItem, arg::Int>>("insertDefaultItem"),
    method<CallWith<ListCall, &UIListView::pushBackCustomItem, arg::Object<UIWidget>>>("pushBackCustomItem"),
    method("insertCustomItem", insertCustomItem_Callable),
    method<Call<ListCall, &UIListView::removeLastItem>>("removeLastItem"),
    method<CallWith<ListCall, &UIListView::removeItem, arg::Int>>("removeItem"),
    method<Call<ListCall, &UIListView::removeAllItems>>("removeAllItems"),
    method("getItem", getItem_Callable),
    method("getItems", getItems_Callable),
    method("getIndex", getIndex_Callable),
    method<Call<ListCall, &UIListView::refreshView>>("refreshView"),
    method("addEventListenerListView", addEventListenerListView_Callable),
    kEndOfMethods,
};

// CurSelectedIndex is read-only and completes the selection listener: the callable is told only
// the event type, so a script reads this property to learn which item was touched.
PyGetSetDef CPyUIListView::__getsets__[] = {
    property<Float<ListCall, &UIListView::getItemsMargin, &UIListView::setItemsMargin>>("ItemsMargin"),
    property<Int<ListCall, &UIListView::getGravity, &UIListView::setGravity>>("Gravity"),
    readOnly<Int<ListCall, &UIListView::getCurSelectedIndex>>("CurSelectedIndex"),
    kEndOfProperties,
};

PyObject* CPyUIListView::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__ListViewWrapper>(PyClass::__new__(type, args, kwds));
}

// ---------------------------------------------------------------- [SECTION] UIPageView

namespace {

// Again null for a missing view, which the callers answer with None.
UIPageView* pageViewOf(PyObject* self) { return engineObject<UIPageView>(self); }

PyObject* insertPage_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  int index = 0;
  if (!PyArg_ParseTuple(args, "Oi", &arg, &index)) return argsFailed();
  UIPageView* view = pageViewOf(self);
  // A page has to be a UILayout. Another kind of widget is not inserted and the call returns None,
  // whereas addWidgetToPage accepts any UIWidget.
  UILayout* page = bridgeIn<UILayout>(arg);
  if (!view || !page) Py_RETURN_NONE;
  return guard(PageCall::kClass, [&] {
    view->insertPage(page, index);
    return pyNone();
  });
}

// addWidgetToPage(widget, pageIdx, forceCreate): forced unless forceCreate is False.
PyObject* addWidgetToPage_Callable(PyObject* self, PyObject* args) {
  PyObject *arg = nullptr, *force = nullptr;
  int index = 0;
  if (!PyArg_ParseTuple(args, "OiO", &arg, &index, &force)) return argsFailed();
  UIPageView* view = pageViewOf(self);
  UIWidget* widget = bridgeIn<UIWidget>(arg);
  if (!view || !widget) Py_RETURN_NONE;
  return guard(PageCall::kClass, [&] {
    // The identity test is against False here, the reverse of the scroll functions' test against
    // True, so 0 and None both count as forced.
    view->addWidgetToPage(widget, index, force != Py_False);
    return pyNone();
  });
}

PyObject* getPage_Callable(PyObject* self, PyObject* args) {
  int index = 0;
  if (!parseIntArg(args, &index)) return argsFailed();
  UIPageView* view = pageViewOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(PageCall::kClass, [&] {
    PyTypeObject* type = typeOf<CPyUIWidget>();
    UILayout* page = view->getPage(index);
    // A missing page gives a widget object with no engine object behind it, not None as getItem
    // does, so a script cannot detect it by comparing with None. A page that exists comes back as
    // a plain widget type, while getPages picks the type for each page.
    PyObject* result = page ? bridgeOut(type, page) : create_object(type, nullptr);
    Py_DECREF(type);
    return result;
  });
}

PyObject* getPages_Callable(PyObject* self, PyObject*) {
  UIPageView* view = pageViewOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(PageCall::kClass, [&] { return itemList(view->getPages()); });
}

PyObject* getCurPageIndex_Callable(PyObject* self, PyObject*) {
  UIPageView* view = pageViewOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(PageCall::kClass, [&] { return PyInt_FromLong(view->getCurPageIndex()); });
}

PyObject* getLayoutType_Callable(PyObject* self, PyObject*) {
  UIPageView* view = pageViewOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(PageCall::kClass, [&] { return PyInt_FromLong(view->getLayoutType()); });
}

PyObject* setLayoutType_Callable(PyObject* self, PyObject* args) {
  int type = 0;
  if (!parseIntArg(args, &type)) return argsFailed();
  UIPageView* view = pageViewOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(PageCall::kClass, [&] {
    // The number is cast to the engine's enum without a range check, so callers must pass one of
    // its values. getLayoutType returns the same kind of number.
    view->setLayoutType(static_cast<extension::LayoutType>(type));
    return pyNone();
  });
}

// The handler goes into the object's field, replacing (and releasing) the one before.
PyObject* addEventListenerPageView_Callable(PyObject* self, PyObject* args) {
  PyObject* callable = nullptr;
  if (!PyArg_ParseTuple(args, "O", &callable)) return argsFailed();
  UIPageView* view = pageViewOf(self);
  if (!view) Py_RETURN_NONE;
  return guard(PageCall::kClass, [&] {
    auto* record = reinterpret_cast<CPyUIPageView*>(self);
    stage2d::SGObject* old = record->m_pPageHandler;
    // The new handler is installed before the old one is released. When both keep the view, its
    // reference count therefore never drops to zero between them, and the old handler's destructor
    // sees that it is no longer the target. The field owns the reference that create returns.
    record->m_pPageHandler = UIPageViewTouchEventHandler::create(callable, view, self);
    if (old) old->release();
    return pyNone();
  });
}

}  // namespace

// The four onTouch rows name no engine member, so a script can call them without reaching the
// touch handling of UIPageView.
PyMethodDef CPyUIPageView::__methods__[] = {
    method<CallWith<PageStarCall, &UIPageView::addPage, arg::Object<UILayout>>>("addPage"),
    method("insertPage", insertPage_Callable),
    method("addWidgetToPage", addWidgetToPage_Callable),
    method<CallWith<PageCall, &UIPageView::removePage, arg::Object<UILayout>>>("removePage"),
    method<CallWith<PageCall, &UIPageView::removePageAtIndex, arg::Int>>("removePageAtIndex"),
    method<Call<PageStarCall, &UIPageView::removeAllPages>>("removeAllPages"),
    method<CallWith<PageCall, &UIPageView::scrollToPage, arg::Int>>("scrollToPage"),
    method("getCurPageIndex", getCurPageIndex_Callable),
    method("getPage", getPage_Callable),
    method("getPages", getPages_Callable),
    method("setLayoutType", setLayoutType_Callable),
    method("getLayoutType", getLayoutType_Callable),
    method("addEventListenerPageView", addEventListenerPageView_Callable),
    noOpMethod("onTouchBegan"),
    noOpMethod("onTouchMoved"),
    noOpMethod("onTouchEnded"),
    noOpMethod("onTouchCancelled"),
    kEndOfMethods,
};

PyObject* CPyUIPageView::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__PageViewWrapper>(PyClass::__new__(type, args, kwds));
}

// Gives up the handler that addEventListenerPageView stored, then leaves the rest of the record to
// the base.
void CPyUIPageView::freeRecord(CPyUIPageView* self) {
  stage2d::SGObject* handler = self->m_pPageHandler;
  // The field is emptied before the release because the handler's destructor may release the view
  // and drop the callable, which can run other code. That code must not find a handler here that
  // is being destroyed.
  self->m_pPageHandler = nullptr;
  if (handler) handler->release();
  CPyNodeRecord::freeFields(self);
}

}  // namespace binding
}  // namespace stage2d
