// NavScenario.h -- fixed queries and a fixed crowd walk over one baked mesh, the same on both
// navigation backends: the desktop test writes its answers into fixture.json, the browser check
// (NavBridgeCheck.cpp, run in node) answers again and compares.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace navscenario {

using Json = nlohmann::ordered_json;

inline Json Vec(glm::vec3 v) {
    return Json::array({v.x, v.y, v.z});
}
inline glm::vec3 VecOf(const Json& j) {
    return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// The crowd settings and agent the game uses.
inline ph::NavCrowdSettings CrowdSettings() {
    return ph::NavCrowdSettings{32, 1.0f, {2.0f, 3.0f, 2.0f}, 0.05f, 8};
}

constexpr int kGrid = 6;
constexpr int kCrowdAgents = 8;
constexpr int kCrowdSteps = 900;  // 30 s at 30 Hz: long enough to cross a house
constexpr float kCrowdStep = 1.0f / 30.0f;

inline Json StateJson(const ph::NavAgentState& st) {
    return Json{{"position", Vec(st.positionM)}, {"remainingM", st.remainingDistanceM},
                {"hasPath", st.hasPath},         {"partial", st.pathPartial},
                {"arrived", st.arrived},         {"hasDestination", st.hasDestination},
                {"corner", Vec(st.nextCornerM)}};
}

// One agent alone: walked, stopped, sent on, placed by hand, sent on again; its state read
// every 15 steps. Alone it steers the same on both backends, step by step.
inline Json Solo(ph::NavMesh& mesh, const std::vector<glm::vec3>& valid) {
    Json states = Json::array();
    auto crowd = ph::NavCrowd::Create(mesh, CrowdSettings());
    if (!crowd) return states;
    const std::size_t n = valid.size();
    auto id = crowd->AddAgent(valid[0], ph::NavAgentParams{});
    if (!id) return states;
    crowd->SetDestination(*id, valid[n - 1]);
    for (int s = 0; s < kCrowdSteps; ++s) {
        if (s == 60) crowd->Stop(*id);
        if (s == 75) crowd->SetDestination(*id, valid[n / 2]);
        if (s == 150) {
            crowd->Warp(*id, valid[n / 3]);
            crowd->SetDestination(*id, valid[n - 2]);
        }
        crowd->Update(kCrowdStep);
        if (s % 15 == 14 && s < 300) states.push_back(StateJson(*crowd->GetState(*id, true)));
    }
    states.push_back(StateJson(*crowd->GetState(*id, true)));
    return states;
}

// Eight agents from the first valid points to the last ones, walking together (and steering
// round one another); one placed elsewhere by hand, one stopped and sent on again. Their states
// every 30 steps for 10 s, then at the end.
inline Json Together(ph::NavMesh& mesh, const std::vector<glm::vec3>& valid) {
    Json agents = Json::array();
    auto crowd = ph::NavCrowd::Create(mesh, CrowdSettings());
    if (!crowd) return agents;
    const std::size_t n = valid.size();
    std::vector<ph::NavAgentId> ids;
    for (int k = 0; k < kCrowdAgents; ++k) {
        auto id = crowd->AddAgent(valid[std::size_t(k)], ph::NavAgentParams{});
        if (!id) continue;
        crowd->SetDestination(*id, valid[n - 1 - std::size_t(k)]);
        ids.push_back(*id);
    }
    for (int s = 0; s < kCrowdSteps; ++s) {
        if (s == 60 && ids.size() > 1) {
            crowd->Warp(ids[0], valid[std::size_t(kCrowdAgents)]);
            crowd->Stop(ids[1]);
        }
        if (s == 90 && ids.size() > 1) crowd->SetDestination(ids[1], valid[n - 2]);
        crowd->Update(kCrowdStep);
        if (s % 30 == 29 && s < 300) {
            for (const ph::NavAgentId& id : ids)
                agents.push_back(StateJson(*crowd->GetState(id, true)));
        }
    }
    for (const ph::NavAgentId& id : ids) agents.push_back(StateJson(*crowd->GetState(id, true)));
    return agents;
}

// Runs the scenario on a mesh and returns every answer.
inline Json Run(ph::NavMesh& mesh) {
    Json out;
    const glm::vec3 lo = mesh.BoundsMinM(), hi = mesh.BoundsMaxM();
    std::vector<glm::vec3> valid;
    Json nearest = Json::array();
    for (int i = 0; i < kGrid; ++i) {
        for (int k = 0; k < kGrid; ++k) {
            const glm::vec3 p(lo.x + (hi.x - lo.x) * (i + 0.5f) / kGrid, lo.y + 0.5f,
                              lo.z + (hi.z - lo.z) * (k + 0.5f) / kGrid);
            auto q = mesh.NearestPoint(p);
            nearest.push_back(Json{{"p", Vec(p)}, {"q", q ? Vec(*q) : Json()}});
            if (q) valid.push_back(*q);
        }
    }
    out["nearest"] = nearest;
    const int n = int(valid.size());
    Json paths = Json::array();
    for (int k = 0; k < 12 && n > 1; ++k) {
        const glm::vec3 a = valid[std::size_t(k % n)], b = valid[std::size_t((k * 7 + 3) % n)];
        const ph::NavPath path = mesh.FindPath(a, b);
        Json points = Json::array();
        for (const glm::vec3& p : path.points) points.push_back(Vec(p));
        paths.push_back(Json{{"from", Vec(a)},
                             {"to", Vec(b)},
                             {"status", int(path.status)},
                             {"lengthM", path.lengthM},
                             {"points", points}});
    }
    // Ends off the mesh: no start, no end.
    if (n > 0) {
        const glm::vec3 away = hi + glm::vec3(50.0f, 0.0f, 50.0f);
        for (const auto& [a, b] : {std::pair{away, valid[0]}, std::pair{valid[0], away}}) {
            const ph::NavPath path = mesh.FindPath(a, b);
            paths.push_back(Json{{"from", Vec(a)},
                                 {"to", Vec(b)},
                                 {"status", int(path.status)},
                                 {"lengthM", path.lengthM},
                                 {"points", Json::array()}});
        }
    }
    out["paths"] = paths;
    Json rays = Json::array();
    for (int k = 0; k < 8 && k < n; ++k) {
        const glm::vec3 a = valid[std::size_t(k)];
        const glm::vec3 b = a + (k % 2 ? glm::vec3(0, 0, 10.0f) : glm::vec3(10.0f, 0, 0));
        auto hit = mesh.Raycast(a, b);
        rays.push_back(Json{{"from", Vec(a)},
                            {"to", Vec(b)},
                            {"hit", hit ? Json{{"hitWall", hit->hitWall},
                                               {"fraction", hit->fraction},
                                               {"point", Vec(hit->pointM)}}
                                        : Json()}});
    }
    out["raycasts"] = rays;
    out["solo"] = n >= 2 * kCrowdAgents ? Solo(mesh, valid) : Json::array();
    out["crowd"] = n >= 2 * kCrowdAgents ? Together(mesh, valid) : Json::array();
    return out;
}

// Differences between two answers beyond the tolerances, one line each (empty: they agree).
// Paths, points and rays within pathTolM; the lone agent's states within soloTolM; the crowd's
// states within crowdTolM.
inline void Compare(const Json& want, const Json& got, float pathTolM, float soloTolM,
                    float crowdTolM, const std::string& where, std::vector<std::string>& out) {
    const auto near = [](const Json& a, const Json& b, float tol) {
        if (a.is_null() || b.is_null()) return a.is_null() == b.is_null();
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(a[i].get<float>() - b[i].get<float>()) <= tol)) return false;
        return true;
    };
    const auto say = [&](const std::string& what, const Json& a, const Json& b) {
        out.push_back(where + " " + what + ": desktop " + a.dump() + ", browser " + b.dump());
    };
    for (std::size_t i = 0; i < want["nearest"].size(); ++i) {
        if (!near(want["nearest"][i]["q"], got["nearest"][i]["q"], pathTolM))
            say("nearest " + std::to_string(i), want["nearest"][i], got["nearest"][i]);
    }
    for (std::size_t i = 0; i < want["paths"].size(); ++i) {
        const Json& a = want["paths"][i];
        const Json& b = got["paths"][i];
        bool same = a["status"] == b["status"] && a["points"].size() == b["points"].size() &&
                    std::fabs(a["lengthM"].get<float>() - b["lengthM"].get<float>()) <= pathTolM;
        for (std::size_t k = 0; same && k < a["points"].size(); ++k)
            same = near(a["points"][k], b["points"][k], pathTolM);
        if (!same) say("path " + std::to_string(i), a, b);
    }
    for (std::size_t i = 0; i < want["raycasts"].size(); ++i) {
        const Json& a = want["raycasts"][i]["hit"];
        const Json& b = got["raycasts"][i]["hit"];
        const bool same = a.is_null() ? b.is_null()
                                      : !b.is_null() && a["hitWall"] == b["hitWall"] &&
                                            std::fabs(a["fraction"].get<float>() -
                                                      b["fraction"].get<float>()) <= pathTolM &&
                                            near(a["point"], b["point"], pathTolM);
        if (!same) say("raycast " + std::to_string(i), a, b);
    }
    const auto sameState = [&](const Json& a, const Json& b, float tol) {
        return a["hasPath"] == b["hasPath"] && a["partial"] == b["partial"] &&
               a["arrived"] == b["arrived"] && a["hasDestination"] == b["hasDestination"] &&
               near(a["position"], b["position"], tol) &&
               std::fabs(a["remainingM"].get<float>() - b["remainingM"].get<float>()) <= tol;
    };
    for (const char* part : {"solo", "crowd"}) {
        const float tol = std::string(part) == "solo" ? soloTolM : crowdTolM;
        if (want[part].size() != got[part].size())
            say(std::string(part) + " size", want[part], got[part]);
        for (std::size_t i = 0; i < want[part].size() && i < got[part].size(); ++i) {
            if (!sameState(want[part][i], got[part][i], tol))
                say(std::string(part) + " " + std::to_string(i), want[part][i], got[part][i]);
        }
    }
}

// The baked tiles the scenario runs on, as content/nav names them.
inline std::vector<std::string> TileFiles() {
    return {"TestRoom-0.navtile", "GamePlay-0.navtile", "GamePlay-1.navtile", "GamePlay-2.navtile"};
}

}  // namespace navscenario
