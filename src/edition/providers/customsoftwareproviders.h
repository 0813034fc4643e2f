#pragma once

#include "edition/providers/icustomsoftwareprovider.h"

// The compiled-in software providers, one class per edition that has one. Their rows in
// softwareprovider_table.cpp define each record and register it under its edition id before main.

#define KX_DECLARE_SOFTWARE_PROVIDER(Class)                                    \
    class Class : public ICustomSoftwareProvider                              \
    {                                                                         \
    public:                                                                   \
        CustomSoftwareInfo getInfo() const override;                          \
        static bool registered;                                               \
    };

KX_DECLARE_SOFTWARE_PROVIDER(DUSTUVProvider)
KX_DECLARE_SOFTWARE_PROVIDER(DUSTUVRProvider)
KX_DECLARE_SOFTWARE_PROVIDER(DUSTUVEProvider)
KX_DECLARE_SOFTWARE_PROVIDER(KvebridProvider)
KX_DECLARE_SOFTWARE_PROVIDER(GrivromProvider)
KX_DECLARE_SOFTWARE_PROVIDER(XogralHubProvider)
KX_DECLARE_SOFTWARE_PROVIDER(DolvonProvider)
KX_DECLARE_SOFTWARE_PROVIDER(StazukProvider)
KX_DECLARE_SOFTWARE_PROVIDER(Bopuv401Provider)
KX_DECLARE_SOFTWARE_PROVIDER(TABAVDeckProvider)
KX_DECLARE_SOFTWARE_PROVIDER(KvatbimProvider)
KX_DECLARE_SOFTWARE_PROVIDER(taryorProvider)
KX_DECLARE_SOFTWARE_PROVIDER(QVreplalProvider)
KX_DECLARE_SOFTWARE_PROVIDER(XUDRAKProvider)
KX_DECLARE_SOFTWARE_PROVIDER(BrenwickProvider)
KX_DECLARE_SOFTWARE_PROVIDER(BrenwickZODEKProvider)
KX_DECLARE_SOFTWARE_PROVIDER(PLEMVETProvider)
KX_DECLARE_SOFTWARE_PROVIDER(JedredProvider)
KX_DECLARE_SOFTWARE_PROVIDER(FlogoxProvider)
KX_DECLARE_SOFTWARE_PROVIDER(SKEGROVDECKProvider)
KX_DECLARE_SOFTWARE_PROVIDER(JITEMONEProvider)
KX_DECLARE_SOFTWARE_PROVIDER(VRIHOProvider)
KX_DECLARE_SOFTWARE_PROVIDER(NepluxProvider)
KX_DECLARE_SOFTWARE_PROVIDER(StetnovProvider)
KX_DECLARE_SOFTWARE_PROVIDER(SadrivProvider)
KX_DECLARE_SOFTWARE_PROVIDER(SoxukProvider)
KX_DECLARE_SOFTWARE_PROVIDER(KexoraFlajok_81Provider)
KX_DECLARE_SOFTWARE_PROVIDER(KEXORA_KujimProvider)
KX_DECLARE_SOFTWARE_PROVIDER(Drequar_LOXARProvider)
KX_DECLARE_SOFTWARE_PROVIDER(QuoflitProvider)
KX_DECLARE_SOFTWARE_PROVIDER(DEZORProvider)
KX_DECLARE_SOFTWARE_PROVIDER(zikitProvider)
KX_DECLARE_SOFTWARE_PROVIDER(ZETOLXostolProvider)
KX_DECLARE_SOFTWARE_PROVIDER(Krezi_Xonen814Provider)
KX_DECLARE_SOFTWARE_PROVIDER(KreziProvider)
KX_DECLARE_SOFTWARE_PROVIDER(KreziVikhonVibimProvider)
KX_DECLARE_SOFTWARE_PROVIDER(GAQUOProvider)
