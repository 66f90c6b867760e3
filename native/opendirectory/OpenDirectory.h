#pragma once
// Our stand-in for the directory-service framework: the classes "ODSession"
// and "ODNode" with the default session, its node names, nodes by name or by
// node type and their subnode names. It reads no records.
#ifdef __cplusplus
extern "C" {
#endif

// The name under which the framework is required.
#define LWOD_FRAMEWORK_NAME "OpenDirectory"
// The domain and code of the errors the stand-in reports.
#define LWOD_ERROR_DOMAIN "com.lorewright.OpenDirectory"
#define LWOD_UNKNOWN_NODE_ERROR 2000

// Node type numbers the stand-in knows.
enum {
  LWODNodeTypeLocalNodes = 0x2200,
  LWODNodeTypeAuthentication = 0x2201,
  LWODNodeTypeContacts = 0x2204,
};

// Makes sure the classes are registered; what loading the framework does.
void LWODLoadFramework(void);
// Test hook: a non-zero code makes every query fail with that code, 0 ends it.
void LWODSetQueryFailure(long code);

#ifdef __cplusplus
}
#endif
