/*
 * Forwards each IGameDatabase call to the engine's settings store. The getters pass a zero or
 * empty fallback, which gives missing keys the values the interface promises. Booleans and
 * integers share one representation, so either pair of methods can read a key the other wrote.
 */
#include "framework/storage/SettingsStoreGameDatabase.h"

#include "engine/platform/SettingsStore.h"

namespace Classes::Core::Storage {
namespace {

engine::SettingsStore& Store() {
    return engine::SettingsStore::Default();
}

}  // namespace

void SettingsStoreGameDatabase::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

float SettingsStoreGameDatabase::GetFloat(std::string_view key) {
    return Store().GetFloat(key, 0.f);
}

void SettingsStoreGameDatabase::SetBool(std::string_view key, bool value) {
    // False is written as a stored 0, so ContainsKey can tell it from a missing key, which GetBool
    // cannot.
    Store().SetInt(key, value ? 1 : 0);
}

// A missing key reads as the default 0, so one lookup answers both "exists" and "non-zero".
bool SettingsStoreGameDatabase::GetBool(std::string_view key) {
    return Store().GetInt(key, 0) != 0;
}

void SettingsStoreGameDatabase::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

std::string SettingsStoreGameDatabase::GetString(std::string_view key) {
    return Store().GetString(key, "");
}

void SettingsStoreGameDatabase::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}

std::int32_t SettingsStoreGameDatabase::GetInt(std::string_view key) {
    return Store().GetInt(key, 0);
}

bool SettingsStoreGameDatabase::ContainsKey(std::string_view key) {
    return Store().HasKey(key);
}

void SettingsStoreGameDatabase::RemoveKey(std::string_view key) {
    Store().DeleteKey(key);
}

std::uint64_t SettingsStoreGameDatabase::Revision() {
    // A static member of SettingsStore, not a question put to the instance Store() returns.
    return engine::SettingsStore::Revision();
}

}  // namespace Classes::Core::Storage
