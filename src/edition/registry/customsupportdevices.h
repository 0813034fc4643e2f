#pragma once

#include "edition/registry/customsupportdevicesbase.h"

// The compiled-in supported-device sets, one class per set, each with its factory. The contents
// and the support key of each set are its row in supportset_table.cpp.

#define KX_DECLARE_SUPPORT_SET_FACTORY(Class) \
    class Class##Factory : public CustomSupportDevicesFactoryBase \
    { \
    public: \
        QSharedPointer<CustomSupportDevicesBase> CreateInstance() override; \
    };

// A set with fixed (possibly empty) contents.
#define KX_DECLARE_SUPPORT_SET(Class) \
    class Class : public CustomSupportDevicesBase \
    { \
    public: \
        void createHashMap() override; \
        void createNameSet() override; \
    }; \
    KX_DECLARE_SUPPORT_SET_FACTORY(Class)

// A set made of its own shared contents and those of partner classes.
#define KX_DECLARE_COMPOSITE_SUPPORT_SET(Class) \
    class Class : public CustomSupportDevicesBase \
    { \
    public: \
        void createHashMap() override; \
        void createNameSet() override; \
        QMultiHash<int, int> sharedHashMap() const override; \
        QSet<QString> sharedNamesSet() const override; \
    }; \
    KX_DECLARE_SUPPORT_SET_FACTORY(Class)

KX_DECLARE_COMPOSITE_SUPPORT_SET(DustuvECustomSupportDevices)
KX_DECLARE_SUPPORT_SET(DustuvRCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(DustuvZCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(KvebridCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(GrivromCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(XogralHubCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(StazukCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(Bopuv401CustomSupportDevices)
KX_DECLARE_SUPPORT_SET(KvatbimCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(taryorCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(QVreplalCustomSupportDevices)
KX_DECLARE_COMPOSITE_SUPPORT_SET(BrenwickCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(BrenwickZODEKCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(PLEMVETCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(QuastimCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(JedredCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(DazatCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(FlogoxCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(SkegrovDeckCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(JITEMCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(VRIHOCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(NepluxCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(StetnovCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(GukvonCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(SadrivCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(SoxukCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(KexoraVavral471CustomSupportDevices)
KX_DECLARE_SUPPORT_SET(KexoraKujimCustomSupportDevices)
KX_DECLARE_COMPOSITE_SUPPORT_SET(Drequar_LOXARCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(KexoraNuvram142CustomSupportDevices)
KX_DECLARE_SUPPORT_SET(DEZORCustomSupportDevices)
KX_DECLARE_COMPOSITE_SUPPORT_SET(ZETOLCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(KreziXonen814CustomSupportDevices)
KX_DECLARE_SUPPORT_SET(KreziGelzal807CustomSupportDevices)
KX_DECLARE_SUPPORT_SET(KreziVikhonVibimCustomSupportDevices)
KX_DECLARE_SUPPORT_SET(GAQUOCustomSupportDevices)
