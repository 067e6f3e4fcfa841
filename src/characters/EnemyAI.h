// EnemyAI.h -- a teacher that patrols, can be held teaching or on the phone, chases and catches.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class EnemyAI : public ph::Component {
public:
    enum class EnemyStates : int32_t { Patrolling, Chasing, Caught, Teaching, OnCall };

    float decisionDelay = 1.0f;                  // seconds between "SetDestination" calls
    ph::Ref<ph::GameObject> objectToChase;       // the player, taken at start
    std::vector<ph::Ref<ph::GameObject>> WayPoints;
    float MaxDistance = 8;
    float MinDistance = 2;
    int32_t currentWaypoint = 0;
    bool WhilePatrolling = true;
    bool WhileChasing = false;
    float dis = 0;
    bool TeachingChk = false;
    bool OnCallChk = false;
    EnemyStates currentState = EnemyStates::Patrolling;

    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter(ph::Collider& other) override;

    void Chase();
    void Caught();
    void SetDestination();
    void LevelFailShow();

    static void Describe(ph::TypeBuilder<EnemyAI>& t);
};

std::span<const std::string_view> EnumNamesOf(EnemyAI::EnemyStates);
