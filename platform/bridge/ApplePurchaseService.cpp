/*
 * Plays the store's side of a purchase: start, buy, deliver a receipt, confirm. Outcomes are
 * reported through steps posted to the BridgeDispatcher, so no listener runs inside the call that
 * caused it. Delivered product ids land in the completed or the pending list, and confirming moves
 * them from pending to completed.
 */
#include "platform/bridge/ApplePurchaseService.h"

#include "platform/bridge/BridgeDispatcher.h"
#include "platform/bridge/DesktopUser.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine::bridge {

ApplePurchaseService& ApplePurchaseService::Current() { return World::Current().Service<ApplePurchaseService>(); }

void ApplePurchaseService::Initialize(std::vector<PurchaseProduct> products, PurchaseListener listener) {
    // Stored before the platform check because the failure step needs it too. Steps read listener_
    // when they run, not when they are posted.
    listener_ = std::move(listener);
    if (!DeviceInfo::IsApple()) {
        world_->Service<BridgeDispatcher>().Post([this] {
            if (listener_.onInitializeFailed) listener_.onInitializeFailed(InitializationFailure::PurchasingUnavailable);
        });
        return;
    }
    products_ = std::move(products);
    world_->Service<BridgeDispatcher>().Post([this] {
        if (products_.empty()) {
            if (listener_.onInitializeFailed) listener_.onInitializeFailed(InitializationFailure::NoProductsAvailable);
            return;
        }
        // Set only when the step runs, so a purchase requested right after the first Initialize
        // still fails with PurchasingUnavailable.
        initialized_ = true;
        if (listener_.onInitialized) listener_.onInitialized();
    });
}

void ApplePurchaseService::InitiatePurchase(const std::string& productId) {
    const PurchaseProduct* known = FindProduct(productId);
    // A copy, because the posted step may run after Initialize has replaced products_. An unknown
    // id gets a record of its own so that the failure listener can still name it.
    const PurchaseProduct product = known ? *known : PurchaseProduct{productId, "Consumable"};
    PurchaseFailure reason = PurchaseFailure::Unknown;
    bool fails = true;
    if (!initialized_) {
        reason = PurchaseFailure::PurchasingUnavailable;
    } else if (!known) {
        reason = PurchaseFailure::ProductUnavailable;
    } else if (failNext_) {
        reason = failReason_;
    } else {
        fails = false;
    }
    // Cleared on every attempt, even one that failed for another reason. A failing purchase leaves
    // deferNext_ set for a later one.
    failNext_ = false;
    if (fails) {
        world_->Service<BridgeDispatcher>().Post([this, product, reason] {
            if (listener_.onPurchaseFailed) listener_.onPurchaseFailed(product, reason);
        });
        return;
    }
    if (deferNext_) {
        deferNext_ = false;
        world_->Service<BridgeDispatcher>().Post([this, product] {
            if (deferred_) deferred_(product);
        });
        return;
    }
    world_->Service<BridgeDispatcher>().Post([this, product] { Deliver(product); });
}

void ApplePurchaseService::ConfirmPendingPurchase(const std::string& productId) {
    // Only the first match moves, so a product pending twice needs two confirmations; an id that
    // is not pending is ignored.
    auto it = std::find(pending_.begin(), pending_.end(), productId);
    if (it == pending_.end()) return;
    pending_.erase(it);
    completed_.push_back(productId);
}

void ApplePurchaseService::SetDeferredListener(std::function<void(const PurchaseProduct&)> listener) {
    deferred_ = std::move(listener);
}

void ApplePurchaseService::FailNextPurchase(PurchaseFailure reason) {
    failNext_ = true;
    failReason_ = reason;
}

void ApplePurchaseService::DeferNextPurchase() { deferNext_ = true; }

const PurchaseProduct* ApplePurchaseService::FindProduct(const std::string& id) const {
    for (const PurchaseProduct& p : products_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void ApplePurchaseService::Deliver(const PurchaseProduct& product) {
    PurchasedProduct purchased;
    purchased.product = product;
    purchased.transactionId = "desk-" + std::to_string(++transactions_);
    nlohmann::ordered_json receipt;
    receipt["Store"] = "AppleAppStore";
    receipt["TransactionID"] = purchased.transactionId;
    receipt["Payload"] = "desktop-receipt:" + DesktopUserName() + ":" + product.id + ":" + purchased.transactionId;
    purchased.receipt = receipt.dump();
    // With no processPurchase handler the purchase counts as Complete.
    const ProcessingResult result =
        listener_.processPurchase ? listener_.processPurchase(purchased) : ProcessingResult::Complete;
    (result == ProcessingResult::Complete ? completed_ : pending_).push_back(product.id);
}

}  // namespace engine::bridge
