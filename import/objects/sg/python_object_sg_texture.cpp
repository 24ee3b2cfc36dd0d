/*
 * Lets Python scripts create, fill, query and draw engine textures, and load, decode and save
 * engine images. Creating either object from Python also creates an engine object, whose single
 * reference the Python record owns until freeFields gives it back. An instance method parses and
 * converts its arguments first, then reaches the engine through withTexture or withImage, which
 * answer None once the engine object is gone. Raw memory passes between the two types as CPointer
 * objects holding an address and a size, and pointerIn checks them on the way in. The tables after
 * each group of functions bind them to their script names.
 */
#include "import/objects/sg/python_object_sg_texture.h"

#include <string>

#include "binding/core/Conventions.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGTexture2D.h"

namespace stage2d {
namespace binding {

// [SECTION] the owning record and the bridge helpers
// [SECTION] SGTexture2D
// [SECTION] SGImage

// ---------------------------------------------------------------- [SECTION] the owning record and the bridge helpers

void CPyOwningRecord::freeFields(CPyOwningRecord* self) {
  // m_pOwned is the reference to give back, while m_pObject is the link the methods use. A record
  // without an owned object has nothing to release and leaves here.
  stage2d::SGObject* owned = self->m_pOwned;
  if (!owned) return;
  // Cleared before the release, so a repeated call returns at the check above instead of releasing
  // twice.
  self->m_pOwned = nullptr;
  // The weak link clears m_pObject when the engine object died; only a live one is released.
  bool alive = self->m_pObject == owned;
  // Cuts the link before the reference goes. The comparison above has to come first, because this
  // call resets the m_pObject it reads.
  setEngineObject(reinterpret_cast<PyObject*>(self), nullptr);
  // Gives back the one reference that newOwning got from new. If the engine still holds references
  // of its own, the object outlives the Python one.
  if (alive) owned->release();
}

// Callers have to test the result for null, as initWithImage_Callable does with imageIn before it
// touches the texture.
SGTexture2D* textureIn(PyObject* argument) { return bridgeIn<SGTexture2D>(argument); }
SGImage* imageIn(PyObject* argument) { return bridgeIn<SGImage>(argument); }

// A null texture becomes None, so callers can pass on an engine result without testing it first.
PyObject* textureOut(SGTexture2D* texture) {
  if (!texture) Py_RETURN_NONE;
  return CPySGObject::create<CPyTexture2D>(texture);
}

namespace {

// The class names that guard receives with each wrapped call; the traits structs below hand the
// same names to the table rows.
constexpr const char* kTextureClass = "stage2d::SGTexture2D";
constexpr const char* kImageClass = "stage2d::SGImage";
// Python passes no instance to a METH_STATIC function, so the functions registered with this flag
// leave their first parameter unnamed and work on class-wide state only.
constexpr int kStatic = METH_VARARGS | METH_STATIC;
constexpr int kStaticWithKeywords = METH_VARARGS | METH_KEYWORDS | METH_STATIC;

// Traits for the templated table rows: they tell a row such as Call or BoolIsTrue which engine
// class the member function belongs to and which name goes with it.
struct TextureCall {
  using Engine = SGTexture2D;
  static constexpr const char* kClass = kTextureClass;
};
struct ImageCall {
  using Engine = SGImage;
  static constexpr const char* kClass = kImageClass;
};

// __new__ of the owning types: the record, then its own engine object E in the
// room, linked to it.
template <class E>
PyObject* newOwning(PyObject* self) {
  // The base __new__ may hand over null or None; either is passed on unchanged, and no engine
  // object is created that nobody would release.
  if (!self || self == Py_None) return self;
  E* object = new E();  // one reference: the Python object's
  auto* record = reinterpret_cast<CPyOwningRecord*>(self);
  // Both fields must name the same object: m_pOwned here and the link set on the next line.
  // freeFields compares them to decide whether the object is still alive.
  record->m_pOwned = object;
  setEngineObject(self, object);
  return self;
}

// The raw data of a CPointer argument: false for anything else or address 0.
bool pointerIn(PyObject* arg, const void** data, size_t* size) {
  // This lookup is not followed by a Py_DECREF, unlike GetType in getter_Data, which returns a
  // reference that has to be dropped.
  PyTypeObject* type = __CPyClassBase::GetTypeObject<CPyPointer>();
  // A type that Python has not readied yet has no instances, so no argument can match it and the
  // type check is skipped.
  if (!arg || !(type->tp_flags & Py_TPFLAGS_READY) || !PyObject_TypeCheck(arg, type)) return false;
  auto* record = reinterpret_cast<CPyPointerRecord*>(arg);
  // On a false result the outputs stay untouched. On success only the address and size are copied
  // out, so the memory must stay valid until the caller has finished with it.
  if (!record->ptr) return false;
  *data = reinterpret_cast<const void*>(record->ptr);
  *size = record->size;
  return true;
}

template <class F>
PyObject* withTexture(PyObject* self, F&& call) {
  // Looked up anew on each call, because the engine object can die while the Python object lives
  // on. The callable then never runs and the script gets None.
  SGTexture2D* texture = engineObject<SGTexture2D>(self);
  if (!texture) Py_RETURN_NONE;
  return guard(kTextureClass, [&] { return call(texture); });
}

template <class F>
PyObject* withImage(PyObject* self, F&& call) {
  // The same rule as withTexture: no live image, no call, and None as the answer.
  SGImage* image = engineObject<SGImage>(self);
  if (!image) Py_RETURN_NONE;
  return guard(kImageClass, [&] { return call(image); });
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] SGTexture2D

namespace {

// initWithData(data, pixelFormat, pixelsWide, pixelsHigh, contentSize): the
// CPointer's size counts the bytes it holds; fewer than the pixels need is
// refused (False), so the upload never reads past the block.
PyObject* initWithData_Callable(PyObject* self, PyObject* args) {
  PyObject *data = nullptr, *contentSize = nullptr;
  int format = 0;
  unsigned int wide = 0, high = 0;
  if (!PyArg_ParseTuple(args, "OiIIO", &data, &format, &wide, &high, &contentSize)) return argsFailed();
  const void* bytes = nullptr;
  size_t length = 0;
  SGSize size;
  // An unusable pointer or size answers None, while a block that is too small answers False below,
  // so a script can tell the two apart.
  if (!pointerIn(data, &bytes, &length) || !toSize(contentSize, &size)) Py_RETURN_NONE;
  return withTexture(self, [&](SGTexture2D* texture) {
    auto pixelFormat = static_cast<SGTexture2DPixelFormat>(format);
    // Widening comes before the first multiplication: 65536 x 65536 would wrap to 0 in 32 bits.
    // Dividing by 8 comes last, since 4 bits / 8 would already be 0. For example, 100 x 50 pixels
    // at 32 bits need 160000 / 8 = 20000 bytes.
    unsigned long long needed = static_cast<unsigned long long>(wide) * high *
                                SGTexture2D::bitsPerPixelForFormat(pixelFormat) / 8;
    // Zero is refused separately, because a width or height of 0 needs no bytes and would pass the
    // length test with any block.
    if (needed == 0 || needed > length) {
      SGLog("SGTexture2D.initWithData: the data holds %zu bytes, %llu needed", length, needed);
      return pyBool(false);
    }
    return pyBool(texture->initWithData(bytes, pixelFormat, wide, high, size));
  });
}

PyObject* initWithImage_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGImage* image = imageIn(arg);
  // The argument must be a usable image; otherwise the texture is left as it was. Success answers
  // None too, not a bool as in initWithData.
  if (!image) Py_RETURN_NONE;
  return withTexture(self, [&](SGTexture2D* texture) {
    texture->initWithImage(image);
    return pyNone();
  });
}

// initWithString(text, fontName, fontSize, dimensions, halign=0, valign=0)
PyObject* initWithString_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"text", "fontName", "fontSize", "dimensions", "halign", "valign", nullptr};
  const char *text = nullptr, *font = nullptr;
  int fontSize = 0, halign = 0, valign = 0;
  PyObject* dimensions = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "ssi|Oii", const_cast<char**>(keywords), &text, &font, &fontSize,
                                   &dimensions, &halign, &valign))
    return argsFailed();
  // Tested before the text, so a dead texture answers None even for an empty string, which
  // otherwise answers False.
  if (!engineObject<SGTexture2D>(self)) Py_RETURN_NONE;
  if (!*text) return pyBool(false);
  SGSize size;
  if (!toSize(dimensions, &size)) Py_RETURN_NONE;
  return withTexture(self, [&](SGTexture2D* texture) {
    return pyBool(texture->initWithString(text, font, static_cast<float>(fontSize), size,
                                          static_cast<SGTextAlignment>(halign),
                                          static_cast<SGVerticalTextAlignment>(valign)));
  });
}

PyObject* initWithPVRFile_Callable(PyObject* self, PyObject* args) {
  const char* path = nullptr;
  if (!PyArg_ParseTuple(args, "s", &path)) return argsFailed();
  // An empty path answers None without asking the engine; False is left for a load that the engine
  // reports as failed.
  if (!*path) Py_RETURN_NONE;
  return withTexture(self, [&](SGTexture2D* texture) { return pyBool(texture->initWithPVRFile(path)); });
}

// keepData(data): the texture keeps no copy of uploaded data, so there is nothing to keep.
PyObject* keepData_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  const void* data = nullptr;
  size_t size = 0;
  if (!pointerIn(arg, &data, &size)) Py_RETURN_NONE;
  return withTexture(self, [&](SGTexture2D* texture) {
    texture->keepData(const_cast<void*>(data), static_cast<unsigned int>(size));
    return pyNone();
  });
}

// releaseData(data): every CPointer a script can hold names memory that its
// engine object owns (an image's pixels) or an address the script wrote itself;
// freeing either would corrupt the heap, so the block is left to its owner.
PyObject* releaseData_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  const void* data = nullptr;
  size_t size = 0;
  // These checks only decide whether the message is logged; the answer is None either way.
  if (!pointerIn(arg, &data, &size) || !engineObject<SGTexture2D>(self)) Py_RETURN_NONE;
  SGLog("SGTexture2D.releaseData: the data belongs to its owner and is not freed here");
  Py_RETURN_NONE;
}

PyObject* drawAtPoint_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGPoint point;
  // The point is converted before the texture is touched. A failed conversion and a finished draw
  // both answer None.
  if (!toPoint(arg, &point)) Py_RETURN_NONE;
  return withTexture(self, [&](SGTexture2D* texture) {
    texture->drawAtPoint(point);
    return pyNone();
  });
}

PyObject* drawInRect_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  SGRect rect;
  if (!toRect(arg, &rect)) Py_RETURN_NONE;
  return withTexture(self, [&](SGTexture2D* texture) {
    texture->drawInRect(rect);
    return pyNone();
  });
}

PyObject* setTexParameters_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  sgTexParams params;
  // Parameters that cannot be converted leave the texture's current ones in place.
  if (!toTexParams(arg, &params)) Py_RETURN_NONE;
  return withTexture(self, [&](SGTexture2D* texture) {
    texture->setTexParameters(params);
    return pyNone();
  });
}

PyObject* stringForFormat_Callable(PyObject* self, PyObject*) {
  return withTexture(self, [](SGTexture2D* texture) { return PyString_FromString(texture->stringForFormat()); });
}

// bitsPerPixelForFormat(format=-1): a negative format means the texture's own.
PyObject* bitsPerPixelForFormat_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"format", nullptr};
  int format = -1;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|i", const_cast<char**>(keywords), &format)) return argsFailed();
  return withTexture(self, [&](SGTexture2D* texture) {
    // The two branches call different overloads: the member one reads this texture's format, the
    // static one takes the format given. Even with an explicit format the call needs a live
    // texture, because it runs inside withTexture.
    unsigned int bits = format < 0 ? texture->bitsPerPixelForFormat()
                                   : SGTexture2D::bitsPerPixelForFormat(static_cast<SGTexture2DPixelFormat>(format));
    return Py_BuildValue("I", bits);
  });
}

PyObject* getContentSizeInPixels_Callable(PyObject* self, PyObject*) {
  return withTexture(self, [](SGTexture2D* texture) { return newValue(texture->getContentSizeInPixels()); });
}

PyObject* setDefaultAlphaPixelFormat_Callable(PyObject*, PyObject* args) {
  int format = 0;
  if (!PyArg_ParseTuple(args, "i", &format)) return argsFailed();
  // A negative format is ignored and the current default stays.
  if (format < 0) Py_RETURN_NONE;
  // There is no instance to look up here, so guard is called directly rather than through
  // withTexture.
  return guard(kTextureClass, [&] {
    SGTexture2D::setDefaultAlphaPixelFormat(static_cast<SGTexture2DPixelFormat>(format));
    return pyNone();
  });
}

PyObject* defaultAlphaPixelFormat_Callable(PyObject*, PyObject*) {
  return Py_BuildValue("I", static_cast<unsigned int>(SGTexture2D::defaultAlphaPixelFormat()));
}

PyObject* PVRImagesHavePremultipliedAlpha_Callable(PyObject*, PyObject* args) {
  PyObject* flag = nullptr;
  if (!PyArg_ParseTuple(args, "O", &flag)) return argsFailed();
  // This compares identity, not truth: only the False object turns the setting off, so 0 or None
  // turns it on.
  SGTexture2D::PVRImagesHavePremultipliedAlpha(flag != Py_False);
  Py_RETURN_NONE;
}

}  // namespace

// The static functions are written out as plain rows because they need their own flags. The
// closing entry must stay last, since Python reads the table until it meets it.
PyMethodDef CPyTexture2D::__methods__[] = {
    method("initWithData", initWithData_Callable),
    method("initWithImage", initWithImage_Callable),
    methodWithKeywords("initWithString", initWithString_Callable),
    method("initWithPVRFile", initWithPVRFile_Callable),
    method("keepData", keepData_Callable),
    method("releaseData", releaseData_Callable),
    method("drawAtPoint", drawAtPoint_Callable),
    method("drawInRect", drawInRect_Callable),
    method("setTexParameters", setTexParameters_Callable),
    method<Call<TextureCall, &SGTexture2D::setAntiAliasTexParameters>>("setAntiAliasTexParameters"),
    method<Call<TextureCall, &SGTexture2D::setAliasTexParameters>>("setAliasTexParameters"),
    method<Call<TextureCall, &SGTexture2D::generateMipmap>>("generateMipmap"),
    method("stringForFormat", stringForFormat_Callable),
    methodWithKeywords("bitsPerPixelForFormat", bitsPerPixelForFormat_Callable),
    method("getContentSizeInPixels", getContentSizeInPixels_Callable),
    {"setDefaultAlphaPixelFormat", setDefaultAlphaPixelFormat_Callable, kStatic, ""},
    {"defaultAlphaPixelFormat", defaultAlphaPixelFormat_Callable, kStatic, ""},
    {"PVRImagesHavePremultipliedAlpha", PVRImagesHavePremultipliedAlpha_Callable, kStatic, ""},
    kEndOfMethods,
};

PyGetSetDef CPyTexture2D::__getsets__[] = {
    readOnly<BoolIsTrue<TextureCall, &SGTexture2D::hasPremultipliedAlpha>>("hasPremultipliedAlpha"),
    readOnly<BoolIsTrue<TextureCall, &SGTexture2D::hasMipmaps>>("hasMipmaps"),
    kEndOfProperties,
};

// The base class makes the record and newOwning adds an engine texture without content; the init
// methods fill it later.
PyObject* CPyTexture2D::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newOwning<SGTexture2D>(PyClass::__new__(type, args, kwds));
}

// ---------------------------------------------------------------- [SECTION] SGImage

namespace {

// Limits a script's number to the enum's range before the cast. The "I" parse does not check for
// overflow, so -1 arrives as 4294967295 and ends up as kFmtUnKnown.
SGImage::ImageFormat imageFormat(unsigned int format) {
  return format <= SGImage::kFmtUnKnown ? static_cast<SGImage::ImageFormat>(format) : SGImage::kFmtUnKnown;
}

// initWithImageFile(path, imgtype=1) and the thread-safe variant, which takes a
// full path: the name is resolved here first.
template <bool kThreadSafe>
PyObject* initWithImageFile_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"path", "imgtype", nullptr};
  const char* path = nullptr;
  unsigned int format = SGImage::kFmtPng;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "s|I", const_cast<char**>(keywords), &path, &format))
    return argsFailed(Py_False);
  // The order sets the answer: a dead image gives None, and only a live one gets as far as False
  // for an empty path.
  if (!engineObject<SGImage>(self)) Py_RETURN_NONE;
  if (!*path) return pyBool(false);
  return withImage(self, [&](SGImage* image) {
    // The plain variant hands the name to the engine as given and returns here; only the
    // thread-safe one goes on to resolve it.
    if (!kThreadSafe) return pyBool(image->initWithImageFile(path, imageFormat(format)));
    // Kept in a local string because the engine receives a pointer into it, which must stay valid
    // during the call.
    std::string full = SGFileUtils::getInstance()->fullPathForFilename(path);
    return pyBool(image->initWithImageFileThreadSafe(full.c_str(), imageFormat(format)));
  });
}

// initWithImageData(data, imgtype=1, w=0, h=0, bitsPerComponent=0): the
// CPointer's size is the number of bytes decoded.
PyObject* initWithImageData_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"data", "imgtype", "w", "h", "bitsPerComponent", nullptr};
  PyObject* data = nullptr;
  unsigned int format = SGImage::kFmtPng;
  int w = 0, h = 0, bits = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|Iiii", const_cast<char**>(keywords), &data, &format, &w, &h, &bits))
    return argsFailed(Py_False);
  if (!engineObject<SGImage>(self)) Py_RETURN_NONE;
  const void* bytes = nullptr;
  size_t length = 0;
  // Unlike the texture's initWithData, a bad pointer answers False here; None is kept for a dead
  // image.
  if (!pointerIn(data, &bytes, &length)) return pyBool(false);
  return withImage(self, [&](SGImage* image) {
    // A bit depth of 0, left out or passed explicitly, becomes 8, while 16 stays 16. Width and
    // height go through unchanged, including their default 0.
    return pyBool(image->initWithImageData(bytes, length, imageFormat(format), w, h, bits ? bits : 8));
  });
}

// initWithString(text, w=0, h=0, align=51, fontName="", fontSize=0)
PyObject* initWithStringImage_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"text", "w", "h", "align", "fontName", "fontSize", nullptr};
  // The parser leaves the variable of an omitted argument untouched, so defaults are set here. The
  // font must start as a real C string, or the engine would be handed a null pointer.
  const char *text = nullptr, *font = "";
  int w = 0, h = 0;
  unsigned int align = SGImage::kAlignCenter, fontSize = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "s|iiIsI", const_cast<char**>(keywords), &text, &w, &h, &align,
                                   &font, &fontSize))
    return argsFailed(Py_False);
  if (!engineObject<SGImage>(self)) Py_RETURN_NONE;
  if (!*text) return pyBool(false);
  return withImage(self, [&](SGImage* image) {
    return pyBool(image->initWithString(text, w, h, static_cast<SGImage::TextAlign>(align), font,
                                        static_cast<int>(fontSize)));
  });
}

// saveToFile(path, isRGB=False): a relative path lies in the writable folder;
// isRGB (anything but False) drops the alpha channel.
PyObject* saveToFile_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"path", "isRGB", nullptr};
  const char* path = nullptr;
  PyObject* isRGB = Py_False;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "s|O", const_cast<char**>(keywords), &path, &isRGB))
    return argsFailed(Py_False);
  if (!engineObject<SGImage>(self)) Py_RETURN_NONE;
  if (!*path) return pyBool(false);
  return withImage(self, [&](SGImage* image) {
    SGFileUtils* files = SGFileUtils::getInstance();
    // The folder and path are joined without adding a separator, so the folder must end in one:
    // "/data/" and "shots/a.png" give "/data/shots/a.png". An absolute path is used as it is.
    std::string target = files->isAbsolutePath(path) ? path : files->getWritablePath() + path;
    return pyBool(image->saveToFile(target.c_str(), isRGB != Py_False));
  });
}

// _Data: the image's pixels; the size is the pixel count (width x height).
PyObject* getter_Data(PyObject* self, void*) {
  return withImage(self, [](SGImage* image) {
    // GetType returns a reference that is needed only until the allocation is done, hence the
    // Py_DECREF before the null check, which covers the failure path too.
    PyTypeObject* type = __CPyClassBase::GetType<CPyPointer>();
    PyObject* pointer = type->tp_alloc(type, 0);
    Py_DECREF(type);
    if (!pointer) return pointer;
    auto* record = reinterpret_cast<CPyPointerRecord*>(pointer);
    // The address is borrowed: the record takes no reference to the image, so a script must keep
    // the image and its pixels alive while it uses the pointer. An image without pixels gives
    // address 0, which pointerIn refuses.
    record->ptr = reinterpret_cast<uintptr_t>(image->getData());
    record->size = image->getWidth() * image->getHeight();
    return pointer;
  });
}

}  // namespace

// The first two rows are the same template; its bool argument alone decides which engine loader
// runs.
PyMethodDef CPyImage::__methods__[] = {
    methodWithKeywords("initWithImageFile", initWithImageFile_Callable<false>),
    methodWithKeywords("initWithImageFileThreadSafe", initWithImageFile_Callable<true>),
    methodWithKeywords("initWithImageData", initWithImageData_Callable),
    methodWithKeywords("initWithString", initWithStringImage_Callable),
    methodWithKeywords("saveToFile", saveToFile_Callable),
    kEndOfMethods,
};

// None of these rows has a setter, so scripts can read the image's properties but not assign them;
// _Data gets the same effect from its null setter.
PyGetSetDef CPyImage::__getsets__[] = {
    readOnly<Unsigned<ImageCall, &SGImage::getWidth>>("_Width"),
    readOnly<Unsigned<ImageCall, &SGImage::getHeight>>("_Height"),
    readOnly<Int<ImageCall, &SGImage::getBitsPerComponent>>("_BitsPerComponent"),
    readOnly<BoolIsTrue<ImageCall, &SGImage::hasAlpha>>("_hasAlpha"),
    readOnly<BoolIsTrue<ImageCall, &SGImage::isPremultipliedAlpha>>("_isPremultipliedAlpha"),
    property("_Data", getter_Data, nullptr),
    kEndOfProperties,
};

// Works as for the texture: the image starts empty, and its reference is given back in freeFields.
PyObject* CPyImage::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newOwning<SGImage>(PyClass::__new__(type, args, kwds));
}

}  // namespace binding
}  // namespace stage2d
