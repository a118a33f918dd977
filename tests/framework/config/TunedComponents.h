// Components and a provider double for the remote configuration tests: one remote variable of each type the
// mechanism distinguishes, console-only and plain fields beside them, and a subclass for derived keys.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/ValueCodecs.h"
#include "framework/config/IXConfigRemoteConfigProvider.h"
#include "framework/config/RemoteConfigUpdatedEvent.h"
#include "framework/config/RemoteValueText.h"
#include "framework/config/XConsoleActionAttribute.h"
#include "framework/config/XConsoleVarAttribute.h"
#include "framework/config/XVarAttribute.h"

namespace config_test {

enum class Lane { Left, Middle, Right };

struct TuningRecord {
    std::int32_t Speed = 4;
    std::string Label = "record";
    static void Describe(engine::FieldTable<TuningRecord>& t);
};

class Tuned : public engine::Behaviour {
public:
    std::int32_t MaxHealth = 3;             // "p_maxhealth"
    float Smooth = 0.2f;                    // "p_smooth"
    std::int64_t Big = 5;                   // "big_number"
    bool Outline = false;                   // "p_outline"
    std::string Title = "plain";            // "title"
    double Ratio = 0.5;                     // "ratio" (no getter of its own: JSON)
    std::vector<std::int32_t> Lanes{1, 2};  // "lanes"
    std::vector<std::int32_t> Order{7, 8};  // derived key, service only
    engine::AnimationCurve Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);  // "curve"
    Lane Side = Lane::Left;                                                     // "side"
    std::int32_t ServiceOnly = 10;                                              // "svc_only"
    std::int32_t AnalyticsOnly = 20;                                            // "an_only"
    std::int32_t ConsoleOnly = 30;                                              // console variable only
    std::int32_t Plain = 40;                                                    // no attribute
    int ResetCalls = 0;

    void Reset() { ++ResetCalls; }
    static void Describe(engine::FieldTable<Tuned>& t);
};

class TunedPlus : public Tuned {
public:
    std::int32_t Extra = 1;  // "extra"
    static void Describe(engine::FieldTable<TunedPlus>& t);
};

// The few variables the end-to-end tests look at.
class Lean : public engine::Behaviour {
public:
    std::int32_t MaxHealth = 3;   // "p_maxhealth"
    float Smooth = 0.2f;          // "p_smooth"
    std::string Title = "plain";  // "title"
    static void Describe(engine::FieldTable<Lean>& t);
};

// A provider whose values are texts, read the way the analytics SDK reads them. Records every key a getter
// was asked for, so a test can tell a variable that was not touched from one rewritten with its own value.
class FakeProvider : public Classes::Core::Config::IXConfigRemoteConfigProvider {
public:
    explicit FakeProvider(bool answersEveryKey) : answersEveryKey(answersEveryKey) {}

    std::map<std::string, std::string> Texts;
    mutable std::vector<std::string> Asked;
    bool Ready = true;

    void Raise() { updated.Raise(); }

    bool IsReady() const override { return Ready; }
    int AddOnUpdated(UpdatedHandler h) override { return updated.Add(std::move(h)); }
    void RemoveOnUpdated(int id) override { updated.Remove(id); }
    void Initialize() override {}
    std::int32_t GetInt(const std::string& key, std::int32_t d) const override {
        return Read(key, d, Classes::Core::Config::RemoteValueText::ParseInt);
    }
    float GetFloat(const std::string& key, float d) const override {
        return Read(key, d, Classes::Core::Config::RemoteValueText::ParseFloat);
    }
    std::int64_t GetLong(const std::string& key, std::int64_t d) const override {
        return Read(key, d, Classes::Core::Config::RemoteValueText::ParseLong);
    }
    bool GetBool(const std::string& key, bool d) const override {
        return Read(key, d, Classes::Core::Config::RemoteValueText::ParseBool);
    }
    std::string GetString(const std::string& key, const std::string& d) const override {
        Asked.push_back(key);
        auto it = Texts.find(key);
        return it == Texts.end() ? d : it->second;
    }
    bool HasKey(const std::string& key) const override { return answersEveryKey || Texts.count(key) > 0; }

private:
    template <class T, class Parse>
    T Read(const std::string& key, T d, Parse parse) const {
        Asked.push_back(key);
        auto it = Texts.find(key);
        if (it == Texts.end()) return d;
        auto v = parse(it->second);
        return v ? *v : d;
    }
    bool answersEveryKey;
    Classes::Core::Config::RemoteConfigUpdatedEvent updated;
};

}  // namespace config_test

TIPSY_ENUM_NAMES(config_test::Lane, {config_test::Lane::Left, "Left"}, {config_test::Lane::Middle, "Middle"},
                 {config_test::Lane::Right, "Right"});
