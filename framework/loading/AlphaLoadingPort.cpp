/*
 * Passes loading calls on to the overlay from AlphaLoading::Instance, dropping them when it
 * answers null.
 */
#include "framework/loading/AlphaLoadingPort.h"

#include "framework/loading/AlphaLoading.h"

void AlphaLoadingPort::StartLoading() {
    if (AlphaLoading* a = AlphaLoading::Instance()) a->StartLoading();
}

void AlphaLoadingPort::EndLoading() {
    if (AlphaLoading* a = AlphaLoading::Instance()) a->EndLoading();
}
