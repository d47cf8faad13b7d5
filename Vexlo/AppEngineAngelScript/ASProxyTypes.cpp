/*
 * Registers the proxies as script types and supplies the native functions behind their operators.
 * Each registration function opens a CTypeRegistration, which holds the engine in the proxies'
 * namespace and collects failures, then lets a more basic registration create the type before
 * adding its own methods. At run time an operator recovers its proxy from the generic call, asks
 * it for its interface and either forwards to the object or raises the dead object exception. Base
 * types must be registered before the types whose casts and arguments name them, for instance
 * ConstParam before Param.
 */
#include "Vexlo/AppEngineAngelScript/ASProxyTypes.h"

#include <angelscript.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "Vexlo/AppEngineAngelScript/ASCollectionProxy.h"
#include "Vexlo/AppEngineAngelScript/ASEventProviderProxy.h"
#include "Vexlo/AppEngineAngelScript/ASValueProxies.h"

namespace Vexlo::AppEngineAngelScript {

using namespace AngelScript;

const char* const kProxyNamespace = "Vx";

// Scopes nest: registering a Param opens one here, one in the ConstParam step and one in the
// Object step. Each puts back the namespace it found, so the inner ones restore "Vx" and only the
// outermost restores the caller's. The name is copied, so restoring it does not rely on the
// engine's pointer staying valid.
CASProxyNamespaceScope::CASProxyNamespaceScope(asIScriptEngine& engine) : m_engine(engine) {
  const char* previous = engine.GetDefaultNamespace();
  m_previous = previous ? previous : "";
  engine.SetDefaultNamespace(kProxyNamespace);
}

CASProxyNamespaceScope::~CASProxyNamespaceScope() { m_engine.SetDefaultNamespace(m_previous.c_str()); }

bool IsProxyMethodName(std::string_view name) {
  // Holds the name of every method registered below. A new operator must be added here as well, or
  // a skin member of that name would no longer be recognised as a clash.
  static constexpr std::string_view kNames[] = {
      "opImplCast", "opImplConv",  "opAdd",       "opSub",       "opMul",       "opDiv",   "opAssign", "opPostInc",
      "opPostDec",  "opAddAssign", "opSubAssign", "opMulAssign", "opDivAssign", "opCall",  "opIndex"};
  for (std::string_view known : kNames)
    if (known == name) return true;
  return false;
}

namespace {

// The operators use the generic calling convention: on this library's build
// it costs far less per call than the native one.

template <class P>
P& Self(asIScriptGeneric* generic) {
  // The downcast is unchecked, so a function may be registered only on types whose proxies are of
  // class P or derived from it. The functions for ConstParam and ConstString also run on Param and
  // String proxies, which therefore have to derive from the const classes.
  return static_cast<P&>(*CASProxyBase::FromScript(generic->GetObject()));
}

// Null when the script passes no object; callers must handle that before using the result.
template <class P>
P* Argument(asIScriptGeneric* generic, asUINT index) {
  void* address = generic->GetArgAddress(index);
  return address ? static_cast<P*>(CASProxyBase::FromScript(address)) : nullptr;
}

// The reference behaviours are the exception: the engine calls them around
// every operator giving a proxy back, and calls them natively without
// classifying anything.
void AddRef(void* proxy) { CASProxyBase::FromScript(proxy)->GetBlock().AddRef(); }
void Release(void* proxy) { CASProxyBase::FromScript(proxy)->GetBlock().Release(); }
// The same proxy as a handle of the conversion's type; the engine adds the
// handle's reference.
void ImplicitCast(asIScriptGeneric* generic) { generic->SetReturnObject(generic->GetObject()); }
// Returns the address for a method declared as "N &", so a chained operator works on the same
// proxy and no reference is added.
void ReturnSelf(asIScriptGeneric* generic) { generic->SetReturnAddress(generic->GetObject()); }

// Parameters.

double ReadParam(const CASConstCaptureParamProxy& proxy) {
  if (const auto* read = proxy.GetRead()) return read->GetValue();
  // Setting the exception does not leave this function: the script stops only after the native
  // call has returned, so a value is still needed.
  RaiseDeadObjectAccess();
  return 0.0;
}

void ParamValue(asIScriptGeneric* generic) {
  generic->SetReturnDouble(ReadParam(Self<CASConstCaptureParamProxy>(generic)));
}

// One body serves the four binary operators, with Op fixed at compile time. The parameter itself
// stays as it is: with a value of 2.0, subtracting 0.5 returns 1.5 and the object still holds 2.0.
template <double (*Op)(double, double)>
void ParamArithmetic(asIScriptGeneric* generic) {
  const double value = ReadParam(Self<CASConstCaptureParamProxy>(generic));
  generic->SetReturnDouble(Op(value, generic->GetArgDouble(0)));
}

double Add(double a, double b) { return a + b; }
double Subtract(double a, double b) { return a - b; }
double Multiply(double a, double b) { return a * b; }
// A zero divisor raises no script exception here; IEEE arithmetic gives an infinity or NaN.
double Divide(double a, double b) { return a / b; }
// Ignores the current value, which turns an update into a plain assignment.
double Second(double, double b) { return b; }

// Sets the parameter to Op (its value, argument); a disconnected proxy
// raises and sets nothing.
void UpdateParam(asIScriptGeneric* generic, double (*op)(double, double), double argument) {
  auto& proxy = Self<CASCaptureParamProxy>(generic);
  // The current value is read through the writable interface too, so one check covers both the
  // read and the write.
  if (auto* write = proxy.GetWrite())
    write->SetValue(op(write->GetValue(), argument));
  else
    RaiseDeadObjectAccess();
  ReturnSelf(generic);
}

template <double (*Op)(double, double)>
void ParamUpdate(asIScriptGeneric* generic) {
  UpdateParam(generic, Op, generic->GetArgDouble(0));
}
void ParamAssignBool(asIScriptGeneric* generic) {
  // A script bool arrives as one byte; any nonzero byte counts as true and stores 1.0.
  UpdateParam(generic, Second, generic->GetArgByte(0) != 0 ? 1.0 : 0.0);
}
// The result is the proxy itself, not a copy of the old value: with the parameter at 3.0, p++
// yields a reference that reads 4.0.
void ParamIncrement(asIScriptGeneric* generic) { UpdateParam(generic, Add, 1.0); }
void ParamDecrement(asIScriptGeneric* generic) { UpdateParam(generic, Subtract, 1.0); }

// Strings.

std::string ReadText(const CASConstCaptureStringProxy* proxy) {
  // A null argument and a disconnected proxy are treated alike: both raise and read as empty text.
  const auto* read = proxy ? proxy->GetRead() : nullptr;
  if (!read) {
    RaiseDeadObjectAccess();
    return std::string();
  }
  const char* text = read->GetValue();
  // A std::string must not be built from a null pointer, so an object without text reads as empty.
  return text ? text : "";
}

void ReturnText(asIScriptGeneric* generic, std::string text) {
  // The return location is raw memory, so the string has to be constructed there rather than
  // assigned. This relies on the script's string type being std::string held by value; the engine
  // destroys it later.
  new (generic->GetAddressOfReturnLocation()) std::string(std::move(text));
}

// Reads argument 0 only, so a method using it must declare its text first, and the reference is
// good only during the call.
const std::string& TextArgument(asIScriptGeneric* generic) {
  return *static_cast<const std::string*>(generic->GetArgAddress(0));
}

void StringValue(asIScriptGeneric* generic) {
  ReturnText(generic, ReadText(&Self<CASConstCaptureStringProxy>(generic)));
}
void StringAddProxy(asIScriptGeneric* generic) {
  // Both sides are read even when the first one raises; the text built then is of no use to the
  // script, which stops after the call.
  std::string text = ReadText(&Self<CASConstCaptureStringProxy>(generic));
  text += ReadText(Argument<CASConstCaptureStringProxy>(generic, 0));
  ReturnText(generic, std::move(text));
}
void StringAddText(asIScriptGeneric* generic) {
  ReturnText(generic, ReadText(&Self<CASConstCaptureStringProxy>(generic)) + TextArgument(generic));
}

void WriteText(asIScriptGeneric* generic, const std::string& text) {
  // The text goes over as a C string, so anything after an embedded NUL is lost.
  if (auto* write = Self<CASCaptureStringProxy>(generic).GetWrite())
    write->SetValue(text.c_str());
  else
    RaiseDeadObjectAccess();
  ReturnSelf(generic);
}
void StringAssignText(asIScriptGeneric* generic) { WriteText(generic, TextArgument(generic)); }
// Read first, then written: from a disconnected proxy the empty text.
void StringAssignProxy(asIScriptGeneric* generic) {
  WriteText(generic, ReadText(Argument<CASConstCaptureStringProxy>(generic, 0)));
}
void StringAppendProxy(asIScriptGeneric* generic) {
  // The joined text is a separate string before anything is written, so appending a proxy to
  // itself works: "ab" becomes "abab". A disconnected argument adds nothing, but the write still
  // takes place and the exception follows.
  WriteText(generic, ReadText(&Self<CASConstCaptureStringProxy>(generic)) +
                         ReadText(Argument<CASConstCaptureStringProxy>(generic, 0)));
}
void StringAppendText(asIScriptGeneric* generic) {
  WriteText(generic, ReadText(&Self<CASConstCaptureStringProxy>(generic)) + TextArgument(generic));
}

// Curves and surfaces.

void CurveCall(asIScriptGeneric* generic) {
  const auto* read = Self<CASConstCaptureCurveProxy>(generic).GetRead();
  if (!read) RaiseDeadObjectAccess();
  // The first GetValue fetches the curve held by the object, the second evaluates it at the
  // argument.
  generic->SetReturnDouble(read ? read->GetValue().GetValue(generic->GetArgDouble(0)) : 0.0);
}

void SurfaceCall(asIScriptGeneric* generic) {
  const auto* read = Self<CASConstCaptureSurfaceProxy>(generic).GetRead();
  if (!read) RaiseDeadObjectAccess();
  generic->SetReturnDouble(read ? read->GetValue().GetValue(generic->GetArgDouble(0), generic->GetArgDouble(1))
                                : 0.0);
}

// Both proxies are checked first; nothing is set when either is
// disconnected. The other's function is copied before it is handed over,
// so that a proxy of the same object (or the proxy itself) never hands the
// object its own current function.
template <class TWritable, class TConst>
void AssignFunction(asIScriptGeneric* generic) {
  auto* write = Self<TWritable>(generic).GetWrite();
  // The argument is taken as the const class even when the script passes a writable proxy, which
  // lets one instantiation serve both opAssign overloads.
  const auto* other = Argument<TConst>(generic, 0);
  const auto* read = other ? other->GetRead() : nullptr;
  if (write && read) {
    // The type is the held function's own, with the reference stripped, so the pointer owns and
    // deletes the clone on every path.
    const std::unique_ptr<typename std::remove_reference<decltype(read->GetValue())>::type> copy(
        read->GetValue().Clone());
    // A clone that could not be made leaves the target as it was and raises nothing.
    if (copy) write->SetValue(*copy);
  } else {
    RaiseDeadObjectAccess();
  }
  ReturnSelf(generic);
}

// Actions, collections, events.

void ActionCall(asIScriptGeneric* generic) {
  if (auto* action = Self<CASConstActionProxy>(generic).GetAction())
    action->Execute();
  else
    RaiseDeadObjectAccess();
}

void CollectionIndex(asIScriptGeneric* generic) {
  // Serves the const and the non-const opIndex. The element's address goes back as a reference,
  // just as Index gives it.
  generic->SetReturnAddress(Self<CASCollectionProxy>(generic).Index(generic->GetArgDWord(0)));
}

void EventAdd(asIScriptGeneric* generic) {
  // The argument is a function handle, so its address is the script function itself. There is no
  // connection check at this point; the pointer goes to the proxy as it came, null included.
  Self<CASEventProviderProxy>(generic).AddCallback(static_cast<asIScriptFunction*>(generic->GetArgAddress(0)));
  ReturnSelf(generic);
}
void EventRemove(asIScriptGeneric* generic) {
  Self<CASEventProviderProxy>(generic).RemoveCallback(static_cast<asIScriptFunction*>(generic->GetArgAddress(0)));
  ReturnSelf(generic);
}

// The registrations of one type, in the proxies' namespace.
class CTypeRegistration {
 public:
  // A null className registers the base type itself, under baseName. The namespace is switched for
  // the whole life of this object, so direct calls on the engine in the registration functions
  // land in it too.
  CTypeRegistration(asIScriptEngine& engine, const char* className, const char* baseName)
      : m_engine(engine), m_scope(engine), m_name(className ? className : baseName), m_isClass(className != nullptr) {}
  CTypeRegistration(const CTypeRegistration&) = delete;
  CTypeRegistration& operator=(const CTypeRegistration&) = delete;

  const char* GetName() const { return m_name.c_str(); }

  // One refusal is final: later successes cannot clear it, though the remaining registrations are
  // still tried. The engine reports errors as negative numbers.
  void Check(int result) { m_accepted = result >= 0 && m_accepted; }
  // This overload is needed: without it a false from a nested registration would convert to 0,
  // which the int version takes as success.
  void Check(bool accepted) { m_accepted = accepted && m_accepted; }
  void Method(const std::string& declaration, asGENFUNC_t function) {
    Check(m_engine.RegisterObjectMethod(m_name.c_str(), declaration.c_str(), asFUNCTION(function), asCALL_GENERIC));
  }
  // "N &" + rest: a method giving this type back.
  void SelfMethod(const char* rest, asGENFUNC_t function) { Method(m_name + " &" + rest, function); }
  // The conversion to a base type, registered only for a class.
  void ClassCast(const char* baseName) {
    // Nested registrations receive the outer type's name, so for them it is always a class.
    // Registering the base Param thus gives it casts to Object and ConstParam from the inner
    // steps, while its own step adds none, as a cast from Param to Param would be pointless. A
    // class made on Param gets all three.
    if (m_isClass) Method(std::string(baseName) + "@ opImplCast()", ImplicitCast);
  }
  bool Accepted() const { return m_accepted; }

 private:
  asIScriptEngine& m_engine;
  CASProxyNamespaceScope m_scope;
  std::string m_name;
  bool m_isClass;
  bool m_accepted = true;
};

bool HasCallbackFuncdef(const asIScriptEngine& engine) {
  for (asUINT i = 0; i < engine.GetFuncdefCount(); ++i) {
    const asITypeInfo* type = engine.GetFuncdefByIndex(i);
    // Both parts must match, as a CallbackFunc in another namespace does not clash with ours.
    if (type && type->GetNamespace() && std::strcmp(type->GetNamespace(), kProxyNamespace) == 0 &&
        std::strcmp(type->GetName(), "CallbackFunc") == 0)
      return true;
  }
  return false;
}

}  // namespace

bool RegisterObjectProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "Object");
  // The only place where a type is created; every other registration reaches it exactly once,
  // before adding methods. It is a reference type, so its size is given as 0, and no factory is
  // registered with it: scripts can hold proxies but not make them.
  type.Check(engine->RegisterObjectType(type.GetName(), 0, asOBJ_REF));
  // With this convention the object is passed as the last argument, here the only one, which fits
  // AddRef and Release taking a single pointer.
  type.Check(engine->RegisterObjectBehaviour(type.GetName(), asBEHAVE_ADDREF, "void f()", asFUNCTION(AddRef),
                                             asCALL_CDECL_OBJLAST));
  type.Check(engine->RegisterObjectBehaviour(type.GetName(), asBEHAVE_RELEASE, "void f()", asFUNCTION(Release),
                                             asCALL_CDECL_OBJLAST));
  type.ClassCast("Object");
  return type.Accepted();
}

bool RegisterEventProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "Event");
  // The type has to exist before the methods, since their declarations return it by name; the
  // funcdef likewise has to precede the declarations that take a CallbackFunc handle.
  type.Check(RegisterObjectProxy(engine, type.GetName()));
  // A second registration of the funcdef is refused, and a refusal fails
  // the engine's configuration.
  if (!HasCallbackFuncdef(*engine)) type.Check(engine->RegisterFuncdef("void CallbackFunc()"));
  type.SelfMethod("opAddAssign(CallbackFunc@ cb)", EventAdd);
  type.SelfMethod("opSubAssign(CallbackFunc@ cb)", EventRemove);
  type.ClassCast("Event");
  return type.Accepted();
}

bool RegisterConstParamProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "ConstParam");
  type.Check(RegisterObjectProxy(engine, type.GetName()));
  // Lets a script use the proxy wherever a double is expected.
  type.Method("double opImplConv() const", ParamValue);
  type.Method("double opAdd(double) const", ParamArithmetic<Add>);
  type.Method("double opSub(double) const", ParamArithmetic<Subtract>);
  type.Method("double opMul(double) const", ParamArithmetic<Multiply>);
  type.Method("double opDiv(double) const", ParamArithmetic<Divide>);
  type.ClassCast("ConstParam");
  return type.Accepted();
}

bool RegisterParamProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "Param");
  // Reading, arithmetic and the cast to ConstParam come from this step; only the changing
  // operators are added below.
  type.Check(RegisterConstParamProxy(engine, type.GetName()));
  type.SelfMethod("opAssign(double)", ParamUpdate<Second>);
  type.SelfMethod("opAssign(bool)", ParamAssignBool);
  type.SelfMethod("opPostInc()", ParamIncrement);
  type.SelfMethod("opPostDec()", ParamDecrement);
  type.SelfMethod("opAddAssign(double)", ParamUpdate<Add>);
  type.SelfMethod("opSubAssign(double)", ParamUpdate<Subtract>);
  type.SelfMethod("opMulAssign(double)", ParamUpdate<Multiply>);
  type.SelfMethod("opDivAssign(double)", ParamUpdate<Divide>);
  type.ClassCast("Param");
  return type.Accepted();
}

bool RegisterConstStringProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "ConstString");
  type.Check(RegisterObjectProxy(engine, type.GetName()));
  type.Method("string opImplConv() const", StringValue);
  type.Method("string opAdd(const ConstString &in) const", StringAddProxy);
  type.Method("string opAdd(const string &in) const", StringAddText);
  type.ClassCast("ConstString");
  return type.Accepted();
}

bool RegisterStringProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "String");
  // Adds the reading operators and the casts to Object and ConstString, so ConstString must
  // already be known to the engine.
  type.Check(RegisterConstStringProxy(engine, type.GetName()));
  type.SelfMethod("opAssign(const string&)", StringAssignText);
  type.SelfMethod("opAssign(const ConstString&)", StringAssignProxy);
  type.SelfMethod("opAddAssign(const ConstString&)", StringAppendProxy);
  type.SelfMethod("opAddAssign(const string&)", StringAppendText);
  type.ClassCast("String");
  return type.Accepted();
}

bool RegisterConstCurveProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "ConstCurve");
  type.Check(RegisterObjectProxy(engine, type.GetName()));
  type.Method("double opCall(double)const", CurveCall);
  type.ClassCast("ConstCurve");
  return type.Accepted();
}

bool RegisterCurveProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "Curve");
  type.Check(RegisterObjectProxy(engine, type.GetName()));
  type.Method("double opCall(double)const", CurveCall);
  // The type is built on Object, not on ConstCurve, so the call operator and this cast are
  // registered here by hand. The cast is there for the base Curve as well, which ClassCast would
  // leave out.
  type.Method("ConstCurve@ opImplCast()", ImplicitCast);
  type.SelfMethod("opAssign(const Curve & )", AssignFunction<CASCaptureCurveProxy, CASConstCaptureCurveProxy>);
  type.SelfMethod("opAssign(const ConstCurve & )",
                  AssignFunction<CASCaptureCurveProxy, CASConstCaptureCurveProxy>);
  type.ClassCast("Curve");
  return type.Accepted();
}

bool RegisterConstSurfaceProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "ConstSurface");
  type.Check(RegisterObjectProxy(engine, type.GetName()));
  type.Method("double opCall(double,double)const", SurfaceCall);
  type.ClassCast("ConstSurface");
  return type.Accepted();
}

bool RegisterSurfaceProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "Surface");
  type.Check(RegisterObjectProxy(engine, type.GetName()));
  type.Method("double opCall(double,double)const", SurfaceCall);
  // As with curves, the step down to the const type is spelled out because the registration starts
  // from Object.
  type.Method("ConstSurface@ opImplCast()", ImplicitCast);
  type.SelfMethod("opAssign(const Surface & )",
                  AssignFunction<CASCaptureSurfaceProxy, CASConstCaptureSurfaceProxy>);
  type.SelfMethod("opAssign(const ConstSurface & )",
                  AssignFunction<CASCaptureSurfaceProxy, CASConstCaptureSurfaceProxy>);
  type.ClassCast("Surface");
  return type.Accepted();
}

bool RegisterActionProxy(asIScriptEngine* engine, const char* className) {
  if (!engine) return false;
  CTypeRegistration type(*engine, className, "Action");
  type.Check(RegisterObjectProxy(engine, type.GetName()));
  type.Method("void opCall()", ActionCall);
  type.ClassCast("Action");
  return type.Accepted();
}

bool RegisterCollectionProxy(asIScriptEngine* engine, const char* className, const char* elementTypeName) {
  if (!engine) return false;
  // There is no cast to a common Collection type; the cast to Object from the next step is the
  // only one.
  CTypeRegistration type(*engine, className, "Collection");
  type.Check(RegisterObjectProxy(engine, type.GetName()));
  // Without an element type the collection cannot be indexed. Otherwise the name goes straight
  // into the declarations, "Param" giving "Param& opIndex(uint)", so the element's type must be
  // registered first.
  if (elementTypeName && *elementTypeName) {
    const std::string element(elementTypeName);
    type.Method(element + "& opIndex(uint)", CollectionIndex);
    type.Method("const " + element + "& opIndex(uint)const", CollectionIndex);
  }
  return type.Accepted();
}

// Picks the registration by kind; elementTypeName matters to collections alone. An unknown kind is
// refused here, whereas GetProxyTypeName and GetProxySize fall back to Object for it.
bool RegisterProxyType(asIScriptEngine* engine, int kind, const char* className, const char* elementTypeName) {
  switch (kind) {
    case kObjectProxy: return RegisterObjectProxy(engine, className);
    case kParamProxy: return RegisterParamProxy(engine, className);
    case kConstParamProxy: return RegisterConstParamProxy(engine, className);
    case kStringProxy: return RegisterStringProxy(engine, className);
    case kConstStringProxy: return RegisterConstStringProxy(engine, className);
    case kCurveProxy: return RegisterCurveProxy(engine, className);
    case kConstCurveProxy: return RegisterConstCurveProxy(engine, className);
    case kSurfaceProxy: return RegisterSurfaceProxy(engine, className);
    case kConstSurfaceProxy: return RegisterConstSurfaceProxy(engine, className);
    case kActionProxy: return RegisterActionProxy(engine, className);
    case kCollectionProxy: return RegisterCollectionProxy(engine, className, elementTypeName);
    case kEventProxy: return RegisterEventProxy(engine, className);
    default: return false;
  }
}

}  // namespace Vexlo::AppEngineAngelScript
