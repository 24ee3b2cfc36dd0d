/*
 * Gives Python scripts the engine's shared texture, sprite frame and animation caches, its file
 * utilities and its audio engine, as classes whose methods are static. A call parses its
 * arguments, turns wrapped objects into engine pointers, works on the instance that the<S>()
 * fetches at that moment, and hands back a Python object or None. Frequent call shapes are
 * templates over a member function, and the rest are written out by hand. The method tables at the
 * end bind script names to both kinds. An asynchronous texture load outlasts its call, so a small
 * target object carries the callback until the load delivers.
 */
#include "import/objects/sg/python_object_sg_cache.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "binding/core/Conventions.h"
#include "binding/core/Handlers.h"
#include "binding/core/PropertyRows.h"
#include "engine/audio/SGSimpleAudioEngine.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGAnimation.h"
#include "engine/scene/SGAnimationCache.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "import/objects/sg/python_object_sg_sprite.h"
#include "import/objects/sg/python_object_sg_texture.h"

namespace stage2d {
namespace binding {
namespace {

// [SECTION] shared helpers
// [SECTION] sharedTextureCache
// [SECTION] sharedSpriteFrameCache
// [SECTION] sharedAnimationCache
// [SECTION] sharedFileUtils
// [SECTION] sharedSimpleAudioEngine

// ---------------------------------------------------------------- [SECTION] shared helpers

constexpr int kStatic = METH_VARARGS | METH_STATIC;
// METH_KEYWORDS makes Python call the function with a third argument, the keyword dictionary, so
// this flag set belongs only to functions with that signature. METH_STATIC means there is no
// instance to pass, which is why the functions here leave their first parameter unnamed.
constexpr int kStaticWithKeywords = METH_VARARGS | METH_KEYWORDS | METH_STATIC;

// The general template has no body: only the five specialisations below can be used, and another
// engine class needs its own before the call templates accept it. The pointer is fetched anew on
// each call and not stored here, so a purge between two script calls leaves no old pointer behind
// in this code.
template <class S> S* the();
template <> SGTextureCache* the<SGTextureCache>() { return SGTextureCache::getInstance(); }
template <> SGSpriteFrameCache* the<SGSpriteFrameCache>() { return SGSpriteFrameCache::getInstance(); }
template <> SGAnimationCache* the<SGAnimationCache>() { return SGAnimationCache::getInstance(); }
template <> SGFileUtils* the<SGFileUtils>() { return SGFileUtils::getInstance(); }
// The audio engine's accessor has another name than the others; hiding that here lets the same
// templates serve all five classes.
template <> SGSimpleAudioEngine* the<SGSimpleAudioEngine>() { return SGSimpleAudioEngine::sharedEngine(); }

// A method without arguments: the operation on the shared instance, None.
template <class S, auto Operation>
PyObject* call_Callable(PyObject*, PyObject*) {
  (the<S>()->*Operation)();
  // The argument tuple is never looked at, and the method is registered as METH_VARARGS, so extra
  // arguments from a script are ignored and raise nothing. A value returned by the operation would
  // be dropped as well.
  Py_RETURN_NONE;
}

// A method without arguments that calls a static engine function, None.
template <void (*Function)()>
PyObject* callStatic_Callable(PyObject*, PyObject*) {
  // No instance is asked for first, which suits the purge functions registered through this
  // template.
  Function();
  Py_RETURN_NONE;
}

// A method taking one str ("s"): the operation on the shared instance, None.
template <class S, auto Operation>
PyObject* withName_Callable(PyObject*, PyObject* args) {
  // The parsed pointer borrows the bytes of the argument's str, which the argument tuple keeps
  // alive for the length of the call. The "s" format refuses None and strings with an embedded
  // zero byte.
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  (the<S>()->*Operation)(name);
  Py_RETURN_NONE;
}

// A method taking one str whose operation answers with a bool.
template <class S, auto Operation>
PyObject* askName_Callable(PyObject*, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  return pyBool((the<S>()->*Operation)(name));
}

// A method without arguments whose operation answers with a bool, a float or a str.
inline PyObject* out(bool v) { return pyBool(v); }
// The overload is picked at compile time from the operation's return type. An int result would be
// ambiguous between bool and float and would not compile, while a const char* would quietly
// convert to bool, so such operations need an overload of their own. A float is widened to
// Python's double: 0.1f reaches the script as about 0.100000001.
inline PyObject* out(float v) { return PyFloat_FromDouble(v); }
// The length is passed explicitly, so zero bytes inside the string survive and an empty string
// becomes an empty str.
inline PyObject* out(const std::string& v) { return PyString_FromStringAndSize(v.data(), v.size()); }

// Operation must name a member function that is not overloaded, since auto cannot choose among
// several. The same holds for the other templates with an auto parameter.
template <class S, auto Operation>
PyObject* get_Callable(PyObject*, PyObject*) {
  return out((the<S>()->*Operation)());
}

// The table entry keeps the name pointer itself, so the name must outlive the table; the string
// literals used below do.
PyMethodDef staticMethod(const char* name, PyCFunction callable) { return {name, callable, kStatic, ""}; }
PyMethodDef staticMethodWithKeywords(const char* name, PyCFunctionWithKeywords callable) {
  // PyMethodDef has one slot type for all functions, so the three-argument function is cast to
  // fit. The cast alone does not change how Python calls it: the keyword flag in the same entry
  // does, and the two must stay together.
  return {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(callable)), kStaticWithKeywords, ""};
}

// A lookup's failure text, cut to fit a 100-byte message.
void raiseNotFound(const char* format, const char* name) {
  // snprintf writes at most 99 characters and the closing zero. The animation lookup's text takes
  // 45 characters before the name, so up to 54 bytes of the name are kept and a longer one is cut.
  char message[100];
  snprintf(message, sizeof message, format, name);
  PyErr_SetString(PyExc_ValueError, message);
}

// ---------------------------------------------------------------- [SECTION] sharedTextureCache

PyObject* addImage_Callable(PyObject*, PyObject* args) {
  const char* path = nullptr;
  if (!PyArg_ParseTuple(args, "s", &path)) return argsFailed();
  return textureOut(the<SGTextureCache>()->addImage(path));
}

PyObject* addPVRImage_Callable(PyObject*, PyObject* args) {
  const char* path = nullptr;
  if (!PyArg_ParseTuple(args, "s", &path)) return argsFailed();
  return textureOut(the<SGTextureCache>()->addPVRImage(path));
}

// The target of one asynchronous load. The cache holds it while the load is
// pending and lets go after delivering (or after a failed load, which calls
// nothing): the one-shot delegate is called once, or dropped with its callable.
class AsyncLoadTarget : public stage2d::SGObject {
 public:
  // The returned target is autoreleased, so the caller owns no reference and must hand it on at
  // once to something that retains it.
  static AsyncLoadTarget* create(PyObject* callable) {
    auto* target = new AsyncLoadTarget;
    // The callable is only borrowed from the script's argument tuple, which may be gone before the
    // load finishes, so a reference is taken before the delegate gets it.
    Py_INCREF(callable);
    target->m_delegate = CallFuncDelegate::create(callable);
    return autoreleased(target);
  }
  void loaded(stage2d::SGObject* texture) {
    CallFuncDelegate* delegate = m_delegate;
    // The field is cleared before the callback runs. Script code may do anything, including things
    // that lead back to this target, and neither a second delivery nor the destructor may then use
    // or release the same delegate again.
    m_delegate = nullptr;
    if (delegate) delegate->On_SEL_CallFuncO(texture);  // calls, then drops its own reference
  }
  // Covers the load that never delivered: the delegate is still set and is released here. After a
  // delivery the field is null and there is nothing left to release.
  ~AsyncLoadTarget() override { SG_SAFE_RELEASE(m_delegate); }

 private:
  CallFuncDelegate* m_delegate = nullptr;
};

// addImageAsync(path, callback): callback(texture) on a later frame, on this thread.
PyObject* addImageAsync_Callable(PyObject*, PyObject* args) {
  const char* path = nullptr;
  PyObject* callback = nullptr;
  if (!PyArg_ParseTuple(args, "sO", &path, &callback)) return argsFailed();
  // A callback that cannot be called is turned away before a target exists or a load begins, so
  // such a call has no effect and still returns None.
  if (!PyCallable_Check(callback)) Py_RETURN_NONE;
  the<SGTextureCache>()->addImageAsync(path, AsyncLoadTarget::create(callback),
                                       callfuncO_selector(AsyncLoadTarget::loaded));
  Py_RETURN_NONE;
}

PyObject* addUIImage_Callable(PyObject*, PyObject* args) {
  PyObject* image = nullptr;
  const char* key = nullptr;
  if (!PyArg_ParseTuple(args, "Os", &image, &key)) return argsFailed();
  SGImage* engineImage = imageIn(image);
  // Both an argument that yields no engine image and an empty key end the call with None, before
  // the cache is touched. The test on *key looks at the first character, which is the closing zero
  // for an empty string.
  if (!engineImage || !*key) Py_RETURN_NONE;
  return textureOut(the<SGTextureCache>()->addUIImage(engineImage, key));
}

PyObject* textureForKey_Callable(PyObject*, PyObject* args) {
  const char* key = nullptr;
  if (!PyArg_ParseTuple(args, "s", &key)) return argsFailed();
  return textureOut(the<SGTextureCache>()->textureForKey(key));
}

PyObject* removeTexture_Callable(PyObject*, PyObject* args) {
  PyObject* texture = nullptr;
  if (!PyArg_ParseTuple(args, "O", &texture)) return argsFailed();
  // An argument that yields no engine texture is skipped silently, so scripts cannot tell from the
  // result whether something was removed. The other methods here that take a wrapped object in
  // order to add or remove it behave the same way.
  if (SGTexture2D* t = textureIn(texture)) the<SGTextureCache>()->removeTexture(t);
  Py_RETURN_NONE;
}

// ---------------------------------------------------------------- [SECTION] sharedSpriteFrameCache

// addSpriteFramesWithFile(plist, textureFileName=None, texture=None): an
// SGTexture2D wins over the file name, which wins over the image the sheet names.
PyObject* addSpriteFramesWithFile_Callable(PyObject*, PyObject* args, PyObject* kwds) {
  // The names must stay in the order of the format string and end with a null pointer, because the
  // parser walks both side by side.
  static const char* keywords[] = {"plist", "textureFileName", "texture", nullptr};
  const char *plist = nullptr, *textureFile = nullptr;
  PyObject* texture = nullptr;
  // Only the plist is required. The "s" for the file name does not take None, so a script that
  // wants to give just a texture passes it by keyword, as in texture=t.
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "s|sO", const_cast<char**>(keywords), &plist, &textureFile, &texture))
    return argsFailed(Py_False);
  SGSpriteFrameCache* cache = the<SGSpriteFrameCache>();
  // The test order is the precedence: with both a texture and a file name given, the file name is
  // ignored. An omitted texture arrives as a null pointer, and an empty file name still counts as
  // given because only the pointer is tested.
  if (SGTexture2D* t = textureIn(texture)) cache->addSpriteFramesWithFile(plist, t);
  else if (textureFile) cache->addSpriteFramesWithFile(plist, textureFile);
  else cache->addSpriteFramesWithFile(plist);
  Py_RETURN_NONE;
}

PyObject* addSpriteFrame_Callable(PyObject*, PyObject* args) {
  PyObject* frame = nullptr;
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "Os", &frame, &name)) return argsFailed();
  if (SGSpriteFrame* f = spriteFrameIn(frame)) the<SGSpriteFrameCache>()->addSpriteFrame(f, name);
  Py_RETURN_NONE;
}

PyObject* spriteFrameByName_Callable(PyObject*, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  // A name that is not found is not tested for here; the lookup's result goes straight to
  // spriteFrameOut. The animation lookup below differs, since it raises.
  return spriteFrameOut(the<SGSpriteFrameCache>()->spriteFrameByName(name));
}

PyObject* removeSpriteFramesFromTexture_Callable(PyObject*, PyObject* args) {
  PyObject* texture = nullptr;
  if (!PyArg_ParseTuple(args, "O", &texture)) return argsFailed();
  if (SGTexture2D* t = textureIn(texture)) the<SGSpriteFrameCache>()->removeSpriteFramesFromTexture(t);
  Py_RETURN_NONE;
}

// ---------------------------------------------------------------- [SECTION] sharedAnimationCache

PyObject* addAnimation_Callable(PyObject*, PyObject* args) {
  PyObject* animation = nullptr;
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "Os", &animation, &name)) return argsFailed();
  if (SGAnimation* a = animationIn(animation)) the<SGAnimationCache>()->addAnimation(a, name);
  Py_RETURN_NONE;
}

PyObject* animationByName_Callable(PyObject*, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  SGAnimation* animation = the<SGAnimationCache>()->animationByName(name);
  // A missing animation is an error for the script, not a None. The ValueError has to be set
  // before null is returned, because Python takes a null result to mean that an exception is
  // pending.
  if (!animation) {
    raiseNotFound("Could not find animation with specified name %s", name);
    return nullptr;
  }
  return animationOut(animation);
}

// ---------------------------------------------------------------- [SECTION] sharedFileUtils

// The bytes of a read as a str of the length the engine reports; None when it failed.
PyObject* bytesOut(unsigned char* data, unsigned long size) {
  if (!data) Py_RETURN_NONE;
  // Python copies the bytes, so the buffer can be freed right after, even when making the str
  // failed and the result is null. The explicit size keeps zero bytes of binary files; a non-null
  // buffer with size 0 gives an empty str, which a script can tell from the None of a failed read.
  PyObject* result = PyString_FromStringAndSize(reinterpret_cast<const char*>(data), static_cast<Py_ssize_t>(size));
  free(data);
  return result;
}

PyObject* getFileData_Callable(PyObject*, PyObject* args) {
  const char *path = nullptr, *mode = nullptr;
  if (!PyArg_ParseTuple(args, "ss", &path, &mode)) return argsFailed();
  // The engine reports the length through this variable. It is only used when the returned buffer
  // is not null.
  unsigned long size = 0;
  unsigned char* data = the<SGFileUtils>()->getFileData(path, mode, &size);
  return bytesOut(data, size);
}

PyObject* getFileDataFromZip_Callable(PyObject*, PyObject* args) {
  const char *zipPath = nullptr, *member = nullptr;
  if (!PyArg_ParseTuple(args, "ss", &zipPath, &member)) return argsFailed();
  unsigned long size = 0;
  unsigned char* data = the<SGFileUtils>()->getFileDataFromZip(zipPath, member, &size);
  return bytesOut(data, size);
}

PyObject* fullPathForFilename_Callable(PyObject*, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  return out(the<SGFileUtils>()->fullPathForFilename(name));
}

PyObject* fullPathFromRelativeFile_Callable(PyObject*, PyObject* args) {
  const char *file = nullptr, *relativeTo = nullptr;
  if (!PyArg_ParseTuple(args, "ss", &file, &relativeTo)) return argsFailed();
  return out(the<SGFileUtils>()->fullPathFromRelativeFile(file, relativeTo));
}

// The strings of a sequence, in order; false when it is not a sequence or an item is not a str.
bool stringsOf(PyObject* sequence, std::vector<std::string>* out) {
  // A str is itself a sequence of one-character strs, so without the second test the path "abc"
  // would be taken as the three entries "a", "b" and "c".
  if (!PySequence_Check(sequence) || PyString_Check(sequence)) return false;
  // Gives the list or tuple itself with a new reference, or a new list built from another kind of
  // sequence. Either way one reference is owned here and is given back after the loop.
  PyObject* items = PySequence_Fast(sequence, "");
  if (!items) return false;
  bool ok = true;
  for (Py_ssize_t i = 0; ok && i < PySequence_Fast_GET_SIZE(items); ++i) {
    PyObject* item = PySequence_Fast_GET_ITEM(items, i);
    ok = PyString_Check(item);
    // The text is copied with its length, so the entries stay valid once the sequence is released.
    // A wrong item stops the loop but leaves the earlier ones in place: ["a", 5, "b"] returns
    // false with "a" already stored, so callers must ignore the vector on false.
    if (ok) out->emplace_back(PyString_AS_STRING(item), PyString_GET_SIZE(item));
  }
  Py_DECREF(items);
  return ok;
}

PyObject* tupleOf(const std::vector<std::string>& strings) {
  PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(strings.size()));
  if (!tuple) return nullptr;
  // PyTuple_SET_ITEM takes over the reference of the new str, so no release follows. It is meant
  // only for filling a fresh tuple that nobody else can see yet, as here.
  for (size_t i = 0; i < strings.size(); ++i) PyTuple_SET_ITEM(tuple, i, out(strings[i]));
  return tuple;
}

// setSearchPaths(paths) and setSearchResolutionsOrder(orders): a sequence of str
// replaces the list; anything else (an item that is no str included) does nothing.
template <void (SGFileUtils::*Set)(const std::vector<std::string>&)>
PyObject* setStrings_Callable(PyObject*, PyObject* args) {
  PyObject* sequence = nullptr;
  if (!PyArg_ParseTuple(args, "O", &sequence)) return argsFailed();
  // Starts the conversion without a leftover exception. The second clear below drops whatever the
  // conversion raised, for instance from a sequence whose iteration fails, since returning None
  // with an exception pending would confuse the interpreter.
  PyErr_Clear();
  std::vector<std::string> strings;
  // The list is gathered completely before the engine is called, so a bad item halfway leaves the
  // old setting whole. An empty list or tuple is valid and passes an empty vector on.
  if (stringsOf(sequence, &strings)) (the<SGFileUtils>()->*Set)(strings);
  PyErr_Clear();
  Py_RETURN_NONE;
}

// Serves the search paths and the resolution orders alike. Scripts receive a new tuple, so they
// change the setting through the set and add methods, not through the result.
template <std::vector<std::string> (SGFileUtils::*Get)() const>
PyObject* getStrings_Callable(PyObject*, PyObject*) {
  return tupleOf((the<SGFileUtils>()->*Get)());
}

PyObject* getWritablePath_Callable(PyObject*, PyObject*) { return out(the<SGFileUtils>()->getWritablePath()); }

PyObject* isAbsolutePath_Callable(PyObject*, PyObject* args) {
  const char* path = nullptr;
  if (!PyArg_ParseTuple(args, "s", &path)) return argsFailed();
  return pyBool(the<SGFileUtils>()->isAbsolutePath(path));
}

PyObject* setPopupNotify_Callable(PyObject*, PyObject* args) {
  PyObject* flag = nullptr;
  if (!PyArg_ParseTuple(args, "O", &flag)) return argsFailed();
  // The comparison is by identity, not truth: 1 or a non-empty string counts as off, just like
  // False.
  the<SGFileUtils>()->setPopupNotify(flag == Py_True);
  Py_RETURN_NONE;
}

// ---------------------------------------------------------------- [SECTION] sharedSimpleAudioEngine

// playBackgroundMusic(pszFilePath, bLoop) and playEffect(pszFilePath, bLoop):
// only the True object loops.
PyObject* playBackgroundMusic_Callable(PyObject*, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"pszFilePath", "bLoop", nullptr};
  const char* path = nullptr;
  PyObject* loop = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "s|O", const_cast<char**>(keywords), &path, &loop))
    return argsFailed();
  // An omitted bLoop leaves the pointer null, which is not the True object, so the music plays
  // without looping by default.
  the<SGSimpleAudioEngine>()->playBackgroundMusic(path, loop == Py_True);
  Py_RETURN_NONE;
}

PyObject* playEffect_Callable(PyObject*, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"pszFilePath", "bLoop", nullptr};
  const char* path = nullptr;
  PyObject* loop = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "s|O", const_cast<char**>(keywords), &path, &loop))
    return argsFailed();
  // Returns the engine's unsigned number for the started effect, which scripts keep to pass to
  // pauseEffect, resumeEffect or stopEffect. "I" keeps it unsigned, so a value with the top bit
  // set does not turn negative.
  return Py_BuildValue("I", the<SGSimpleAudioEngine>()->playEffect(path, loop == Py_True));
}

PyObject* stopBackgroundMusic_Callable(PyObject*, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"bReleaseData", nullptr};
  PyObject* release = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|O", const_cast<char**>(keywords), &release)) return argsFailed();
  // As with bLoop, only the True object counts: a call without the argument, or with 1, passes
  // false.
  the<SGSimpleAudioEngine>()->stopBackgroundMusic(release == Py_True);
  Py_RETURN_NONE;
}

// setBackgroundMusicVolume(v) and setEffectsVolume(v): a negative value is ignored.
template <void (SGSimpleAudioEngine::*Set)(float)>
PyObject* setVolume_Callable(PyObject*, PyObject* args) {
  float volume = 0;
  if (!PyArg_ParseTuple(args, "f", &volume)) return argsFailed();
  // Zero passes and -0.5 does not. A NaN fails the comparison too and is ignored with the
  // negatives. There is no upper limit here, so a value above 1 goes to the engine unchanged.
  if (volume >= 0) (the<SGSimpleAudioEngine>()->*Set)(volume);
  Py_RETURN_NONE;
}

template <void (SGSimpleAudioEngine::*Operation)(unsigned int)>
PyObject* withId_Callable(PyObject*, PyObject* args) {
  unsigned int id = 0;
  // "I" converts without an overflow check: -1 becomes 4294967295 for a 32-bit unsigned int, and
  // no exception tells the script about it.
  if (!PyArg_ParseTuple(args, "I", &id)) return argsFailed();
  (the<SGSimpleAudioEngine>()->*Operation)(id);
  Py_RETURN_NONE;
}

}  // namespace

// Python reads the table until the closing entry, so kEndOfMethods must stay last here and in the
// tables below. Methods that only forward need no function of their own: a new one is a line with
// the template matching its arguments and result.
PyMethodDef CPyTextureCache::__methods__[] = {
    staticMethod("addImage", addImage_Callable),
    staticMethod("addImageAsync", addImageAsync_Callable),
    staticMethod("addUIImage", addUIImage_Callable),
    staticMethod("addPVRImage", addPVRImage_Callable),
    staticMethod("textureForKey", textureForKey_Callable),
    staticMethod("removeTexture", removeTexture_Callable),
    staticMethod("removeTextureForKey", withName_Callable<SGTextureCache, &SGTextureCache::removeTextureForKey>),
    staticMethod("removeAllTextures", call_Callable<SGTextureCache, &SGTextureCache::removeAllTextures>),
    staticMethod("removeUnusedTextures", call_Callable<SGTextureCache, &SGTextureCache::removeUnusedTextures>),
    staticMethod("reloadAllTextures", call_Callable<SGTextureCache, &SGTextureCache::reloadAllTextures>),
    staticMethod("dumpCachedTextureInfo", get_Callable<SGTextureCache, &SGTextureCache::dumpCachedTextureInfo>),
    staticMethod("purgeSharedTextureCache", callStatic_Callable<&SGTextureCache::purgeSharedTextureCache>),
    kEndOfMethods,
};

// The sheet loader is the one entry that takes keywords, so it alone goes through
// staticMethodWithKeywords. It could not use withName_Callable in any case, because the engine
// function is called with three different argument lists.
PyMethodDef CPySpriteFrameCache::__methods__[] = {
    staticMethodWithKeywords("addSpriteFramesWithFile", addSpriteFramesWithFile_Callable),
    staticMethod("addSpriteFrame", addSpriteFrame_Callable),
    staticMethod("spriteFrameByName", spriteFrameByName_Callable),
    staticMethod("removeSpriteFrameByName",
                 withName_Callable<SGSpriteFrameCache, &SGSpriteFrameCache::removeSpriteFrameByName>),
    staticMethod("removeSpriteFramesFromFile",
                 withName_Callable<SGSpriteFrameCache, &SGSpriteFrameCache::removeSpriteFramesFromFile>),
    staticMethod("removeSpriteFramesFromTexture", removeSpriteFramesFromTexture_Callable),
    staticMethod("removeSpriteFrames", call_Callable<SGSpriteFrameCache, &SGSpriteFrameCache::removeSpriteFrames>),
    staticMethod("removeUnusedSpriteFrames",
                 call_Callable<SGSpriteFrameCache, &SGSpriteFrameCache::removeUnusedSpriteFrames>),
    staticMethod("purgeSharedSpriteFrameCache", callStatic_Callable<&SGSpriteFrameCache::purgeSharedSpriteFrameCache>),
    kEndOfMethods,
};

// Removing by name and loading from a file share the one-str template and return None, so only
// animationByName tells a script whether a name is known.
PyMethodDef CPyAnimationCache::__methods__[] = {
    staticMethod("addAnimation", addAnimation_Callable),
    staticMethod("animationByName", animationByName_Callable),
    staticMethod("removeAnimationByName", withName_Callable<SGAnimationCache, &SGAnimationCache::removeAnimationByName>),
    staticMethod("addAnimationsWithFile", withName_Callable<SGAnimationCache, &SGAnimationCache::addAnimationsWithFile>),
    staticMethod("purgeSharedAnimationCache", callStatic_Callable<&SGAnimationCache::purgeSharedAnimationCache>),
    kEndOfMethods,
};

// The search path and resolution order entries come in the same three shapes: set replaces the
// list from a sequence, add passes on a single str, and get returns a tuple.
PyMethodDef CPyFileUtils::__methods__[] = {
    staticMethod("getFileData", getFileData_Callable),
    staticMethod("getFileDataFromZip", getFileDataFromZip_Callable),
    staticMethod("fullPathForFilename", fullPathForFilename_Callable),
    staticMethod("fullPathFromRelativeFile", fullPathFromRelativeFile_Callable),
    staticMethod("getWritablePath", getWritablePath_Callable),
    staticMethod("isFileExist", askName_Callable<SGFileUtils, &SGFileUtils::isFileExist>),
    staticMethod("isAbsolutePath", isAbsolutePath_Callable),
    staticMethod("setSearchPaths", setStrings_Callable<&SGFileUtils::setSearchPaths>),
    staticMethod("addSearchPath", withName_Callable<SGFileUtils, &SGFileUtils::addSearchPath>),
    staticMethod("getSearchPaths", getStrings_Callable<&SGFileUtils::getSearchPaths>),
    staticMethod("setSearchResolutionsOrder", setStrings_Callable<&SGFileUtils::setSearchResolutionsOrder>),
    staticMethod("addSearchResolutionsOrder", withName_Callable<SGFileUtils, &SGFileUtils::addSearchResolutionsOrder>),
    staticMethod("getSearchResolutionsOrder", getStrings_Callable<&SGFileUtils::getSearchResolutionsOrder>),
    staticMethod("purgeCachedEntries", call_Callable<SGFileUtils, &SGFileUtils::purgeCachedEntries>),
    staticMethod("setPopupNotify", setPopupNotify_Callable),
    staticMethod("isPopupNotify", get_Callable<SGFileUtils, &SGFileUtils::isPopupNotify>),
    kEndOfMethods,
};

// The volume setters use setVolume_Callable, not a plain forwarder, for the sake of its range
// test. The three single-effect operations take the number that playEffect returned, while the
// preload and unload entries take a file name.
PyMethodDef CPySimpleAudioEngine::__methods__[] = {
    staticMethod("preloadBackgroundMusic",
                 withName_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::preloadBackgroundMusic>),
    staticMethodWithKeywords("playBackgroundMusic", playBackgroundMusic_Callable),
    staticMethodWithKeywords("stopBackgroundMusic", stopBackgroundMusic_Callable),
    staticMethod("pauseBackgroundMusic", call_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::pauseBackgroundMusic>),
    staticMethod("resumeBackgroundMusic",
                 call_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::resumeBackgroundMusic>),
    staticMethod("rewindBackgroundMusic",
                 call_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::rewindBackgroundMusic>),
    staticMethod("willPlayBackgroundMusic",
                 get_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::willPlayBackgroundMusic>),
    staticMethod("isBackgroundMusicPlaying",
                 get_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::isBackgroundMusicPlaying>),
    staticMethod("getBackgroundMusicVolume",
                 get_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::getBackgroundMusicVolume>),
    staticMethod("setBackgroundMusicVolume", setVolume_Callable<&SGSimpleAudioEngine::setBackgroundMusicVolume>),
    staticMethod("getEffectsVolume", get_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::getEffectsVolume>),
    staticMethod("setEffectsVolume", setVolume_Callable<&SGSimpleAudioEngine::setEffectsVolume>),
    staticMethodWithKeywords("playEffect", playEffect_Callable),
    staticMethod("pauseEffect", withId_Callable<&SGSimpleAudioEngine::pauseEffect>),
    staticMethod("resumeEffect", withId_Callable<&SGSimpleAudioEngine::resumeEffect>),
    staticMethod("stopEffect", withId_Callable<&SGSimpleAudioEngine::stopEffect>),
    staticMethod("pauseAllEffects", call_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::pauseAllEffects>),
    staticMethod("resumeAllEffects", call_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::resumeAllEffects>),
    staticMethod("stopAllEffects", call_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::stopAllEffects>),
    staticMethod("preloadEffect", withName_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::preloadEffect>),
    staticMethod("unloadEffect", withName_Callable<SGSimpleAudioEngine, &SGSimpleAudioEngine::unloadEffect>),
    kEndOfMethods,
};

}  // namespace binding
}  // namespace stage2d
