/*
 * Registers the test components and fills the field tables through which XConfig finds their
 * variables. Each Describe binds a name to a member; an XVar wrapper adds the remote key or the
 * console attribute, and a bare Field adds neither. Table order matters, since a scan asks the
 * providers for keys in that order. TuningRecord has a table but no registration, because it is a
 * plain record and not a component.
 */
#include "tests/framework/config/TunedComponents.h"

#include "engine/core/ComponentRegistry.h"

TIPSY_COMPONENT(config_test::Tuned);
TIPSY_COMPONENT(config_test::TunedPlus);
TIPSY_COMPONENT(config_test::Lean);

namespace config_test {

using namespace Classes::Core::Config;

void TuningRecord::Describe(engine::FieldTable<TuningRecord>& t) {
    XVar(t.Field("Speed", &TuningRecord::Speed), XVarAttribute("rec_speed"));
    t.Field("Label", &TuningRecord::Label);
}

void Tuned::Describe(engine::FieldTable<Tuned>& t) {
    XVar(t.Field("MaxHealth", &Tuned::MaxHealth), XVarAttribute("p_maxhealth"));
    XVar(t.Field("Smooth", &Tuned::Smooth), XVarAttribute("p_smooth"));
    XVar(t.Field("Big", &Tuned::Big), XVarAttribute("big_number"));
    XVar(t.Field("Outline", &Tuned::Outline), XVarAttribute("p_outline"));
    XVar(t.Field("Title", &Tuned::Title), XVarAttribute("title"));
    XVar(t.Field("Ratio", &Tuned::Ratio), XVarAttribute("ratio"));
    XVar(t.Field("Lanes", &Tuned::Lanes), XVarAttribute("lanes"));
    // No key is spelled out here, so it is built from the runtime class and the field:
    // "Tuned.Order", or "TunedPlus.Order" on the subclass.
    XVar(t.Field("Order", &Tuned::Order),
         XVarAttribute(true, false, "", "").WithRemoteProviderType(XVarRemoteProviderType::Service));
    XVar(t.Field("Curve", &Tuned::Curve), XVarAttribute("curve"));
    XVar(t.Field("Side", &Tuned::Side), XVarAttribute("side"));
    XVar(t.Field("ServiceOnly", &Tuned::ServiceOnly),
         XVarAttribute("svc_only").WithRemoteProviderType(XVarRemoteProviderType::Service));
    XVar(t.Field("AnalyticsOnly", &Tuned::AnalyticsOnly),
         XVarAttribute("an_only").WithRemoteProviderType(XVarRemoteProviderType::Analytics));
    // Wrapped by XVar like the others, but with a console attribute, so the remote scan must pass
    // it by.
    XVar(t.Field("ConsoleOnly", &Tuned::ConsoleOnly), XConsoleVarAttribute(""));
    t.Field("Plain", &Tuned::Plain);
    XConsoleAction(t.Action("Reset", &Tuned::Reset));
}

void Lean::Describe(engine::FieldTable<Lean>& t) {
    XVar(t.Field("MaxHealth", &Lean::MaxHealth), XVarAttribute("p_maxhealth"));
    XVar(t.Field("Smooth", &Lean::Smooth), XVarAttribute("p_smooth"));
    XVar(t.Field("Title", &Lean::Title), XVarAttribute("title"));
}

void TunedPlus::Describe(engine::FieldTable<TunedPlus>& t) {
    // The base table goes in first, so a scan reads the inherited variables before "extra".
    t.Include<Tuned>();
    XVar(t.Field("Extra", &TunedPlus::Extra), XVarAttribute("extra"));
}

}  // namespace config_test
