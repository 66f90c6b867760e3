// The directory-service stand-in. Nodes are known by their names; the node
// types map onto the same few names.
#import <Foundation/Foundation.h>

#include "OpenDirectory.h"

static long sQueryFailure;

void LWODSetQueryFailure(long code) { sQueryFailure = code; }

static NSString* const kLocalNode = @"/Local/Default";
static NSString* const kSearchNode = @"/Search";
static NSString* const kContactsNode = @"/Contacts";

static NSArray* NodeNames(void) { return [NSArray arrayWithObjects:kLocalNode, kSearchNode, kContactsNode, nil]; }

// Nil and an error in `error` (when given) for a failing query.
static BOOL Fails(long code, NSString* message, NSError** error) {
  if (error != NULL) {
    NSDictionary* info = [NSDictionary dictionaryWithObject:message forKey:NSLocalizedDescriptionKey];
    *error = [NSError errorWithDomain:@LWOD_ERROR_DOMAIN code:code userInfo:info];
  }
  return NO;
}

static BOOL QueryAllowed(NSError** error) {
  return sQueryFailure == 0 || Fails(sQueryFailure, @"The directory service failed.", error);
}

@interface ODSession : NSObject
@end

@interface ODNode : NSObject {
  NSString* _name;
}
@end

@implementation ODSession

+ (id)defaultSession {
  static ODSession* session;
  if (session == nil) session = [ODSession new];
  return session;
}

- (NSArray*)nodeNamesAndReturnError:(NSError**)error {
  return QueryAllowed(error) ? NodeNames() : nil;
}

@end

@implementation ODNode

- (id)initWithName:(NSString*)name {
  if ((self = [super init]) != nil) _name = [name copy];
  return self;
}

- (void)dealloc {
  [_name release];
  [super dealloc];
}

+ (id)nodeWithSession:(ODSession*)session name:(NSString*)name error:(NSError**)error {
  if (!QueryAllowed(error)) return nil;
  if (session == nil || name == nil || ![NodeNames() containsObject:name]) {
    Fails(LWOD_UNKNOWN_NODE_ERROR, @"Unknown node name.", error);
    return nil;
  }
  return [[[ODNode alloc] initWithName:name] autorelease];
}

+ (id)nodeWithSession:(ODSession*)session type:(long long)type error:(NSError**)error {
  NSString* name = nil;
  switch (type) {
  case LWODNodeTypeLocalNodes: name = kLocalNode; break;
  case LWODNodeTypeAuthentication: name = kSearchNode; break;
  case LWODNodeTypeContacts: name = kContactsNode; break;
  }
  if (name == nil) {
    if (QueryAllowed(error)) Fails(LWOD_UNKNOWN_NODE_ERROR, @"Unknown node type.", error);
    return nil;
  }
  return [self nodeWithSession:session name:name error:error];
}

// The search and contacts nodes search the local node; it has none below it.
- (NSArray*)subnodeNamesAndReturnError:(NSError**)error {
  if (!QueryAllowed(error)) return nil;
  return [_name isEqualToString:kLocalNode] ? [NSArray array] : [NSArray arrayWithObject:kLocalNode];
}

@end

void LWODLoadFramework(void) {
  // Sending to the classes runs their registration with the runtime.
  [ODSession class];
  [ODNode class];
}
