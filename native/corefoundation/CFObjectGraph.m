// The look before GNUstep describes, writes or compares an object: its
// descriptions, comparisons and property-list writers descend into every
// object held, once per level and without a mark of where they have been, so
// an object that reaches itself, or nests deep enough, takes them until the
// stack overflows. The walk here recurses too, but never deeper than the
// limit, and looks at each object once. An equality is followed pair by
// pair as GNUstep compares, so that the look stops where the comparison
// does, and a predicate's evaluation through what it reads. The kit's
// readers of JSON and text property lists recurse once per level of the
// bytes: their nesting is counted before they are handed them.
#import "CFInternal.h"

#include <ctype.h>
#include <pthread.h>
#include <stdlib.h>

// What the walk keeps of an object: its height (the levels held below it)
// plus one once walked, kOnTheWay while it is being walked.
enum { kOnTheWay = -1 };
// A height past the room left, or none at all.
enum { kEndless = -1 };

// kTable: a hash or map table or a pointer array, whose members are objects
// only where it was made to compare them by isEqual:. kHolding: an object
// that holds others through what it is made of: a notification (its object
// and information), an exception or an error (its information), a value of
// an object, a predicate or an expression (its constant values, a
// function's arguments), which GNUstep describes and compares by describing
// and comparing those.
enum Holder { kArray, kSet, kOrderedSet, kDictionary, kAttributedString, kTable, kHolding, kNoHolder };

static Class sHolderClasses[kNoHolder];
static Class sHashTableClass, sMapTableClass, sPointerArrayClass, sNotificationClass, sExceptionClass, sErrorClass,
    sObjectValueClass, sComparisonPredicateClass, sCompoundPredicateClass, sExpressionClass, sConstantExpressionClass,
    sFunctionExpressionClass;
// The kinds a predicate's look, the keyed archiver's and a search's shapes tell apart.
static Class sStringClass, sPredicateClass, sConstantPredicateClasses[2], sBlockPredicateClasses[2],
    sEvaluatedObjectExpressionClass, sKeyPathExpressionClass, sVariableExpressionClass, sValueClass, sNumberClass,
    sGenericValueClass;
// The functions by which a table made with objects' personality compares
// its members (and a map table its keys and values).
static void* sHashTableIsEqual;
static void* sMapTableIsEqual;
static pthread_once_t sHolderClassesFound = PTHREAD_ONCE_INIT;

static void FindHolderClasses(void) {
  sHolderClasses[kArray] = [NSArray class];
  sHolderClasses[kSet] = [NSSet class];
  sHolderClasses[kOrderedSet] = [NSOrderedSet class];
  sHolderClasses[kDictionary] = [NSDictionary class];
  sHolderClasses[kAttributedString] = [NSAttributedString class];
  sHashTableClass = [NSHashTable class];
  sMapTableClass = [NSMapTable class];
  sPointerArrayClass = [NSPointerArray class];
  sNotificationClass = [NSNotification class];
  sExceptionClass = [NSException class];
  sErrorClass = [NSError class];
  sObjectValueClass = [[NSValue valueWithNonretainedObject:@""] class];
  sComparisonPredicateClass = [NSComparisonPredicate class];
  sCompoundPredicateClass = [NSCompoundPredicate class];
  sExpressionClass = [NSExpression class];
  // GNUstep tells its expressions apart by class (an evaluated object's
  // type reads as a constant's).
  sConstantExpressionClass = [[NSExpression expressionForConstantValue:@""] class];
  sFunctionExpressionClass = NSClassFromString(@"GSFunctionExpression");
  sPredicateClass = [NSPredicate class];
  sConstantPredicateClasses[0] = [[NSPredicate predicateWithValue:YES] class];
  sConstantPredicateClasses[1] = [[NSPredicate predicateWithValue:NO] class];
  sBlockPredicateClasses[0] = NSClassFromString(@"GSBlockPredicate");
  sBlockPredicateClasses[1] = NSClassFromString(@"GSBoundBlockPredicate");
  sEvaluatedObjectExpressionClass = [[NSExpression expressionForEvaluatedObject] class];
  sKeyPathExpressionClass = [[NSExpression expressionForKeyPath:@"k"] class];
  sVariableExpressionClass = [[NSExpression expressionForVariable:@"v"] class];
  sStringClass = [NSString class];
  sValueClass = [NSValue class];
  sNumberClass = [NSNumber class];
  int plain = 0;
  sGenericValueClass = [[NSValue valueWithBytes:&plain objCType:@encode(int)] class];
  sHashTableIsEqual = (void*)[[[NSHashTable hashTableWithOptions:NSPointerFunctionsObjectPersonality] pointerFunctions]
      isEqualFunction];
  sMapTableIsEqual = (void*)[[[NSMapTable strongToStrongObjectsMapTable] keyPointerFunctions] isEqualFunction];
}

// Every look that reads the classes above finds them first: a predicate's
// look reads them before it meets a holder.
static void KnowHolderClasses(void) { pthread_once(&sHolderClassesFound, FindHolderClasses); }

static enum Holder HolderOfClass(Class cls) {
  KnowHolderClasses();
  for (; cls != Nil; cls = class_getSuperclass(cls)) {
    if (cls == sHashTableClass || cls == sMapTableClass || cls == sPointerArrayClass) return kTable;
    if (cls == sNotificationClass || cls == sExceptionClass || cls == sErrorClass || cls == sObjectValueClass ||
        cls == sComparisonPredicateClass || cls == sCompoundPredicateClass || cls == sExpressionClass)
      return kHolding;
    for (int holder = kArray; holder < kTable; holder++)
      if (cls == sHolderClasses[holder]) return (enum Holder)holder;
  }
  return kNoHolder;
}

// The classes met last, each with its kind in the low bits of its address
// (classes are aligned wider), one word per slot: a look at a large
// collection walks each class's chain about once, on any thread.
enum { kKnownClasses = 1024, kHolderBits = 7 };
static uintptr_t sKnownClasses[kKnownClasses];

// Whether the object is of a kind that holds others GNUstep descends into.
// Classes are told from the runtime, so no message reaches an object that
// holds none (a proxy would pass it on).
static enum Holder HolderOf(id object) {
  if (object == nil) return kNoHolder;
  Class cls = object_getClass(object);
  uintptr_t* slot = &sKnownClasses[(((uintptr_t)cls >> 4) ^ ((uintptr_t)cls >> 14)) % kKnownClasses];
  uintptr_t known = __atomic_load_n(slot, __ATOMIC_RELAXED);
  if ((known & ~(uintptr_t)kHolderBits) == (uintptr_t)cls) return (enum Holder)(known & kHolderBits);
  enum Holder holder = HolderOfClass(cls);
  __atomic_store_n(slot, (uintptr_t)cls | (uintptr_t)holder, __ATOMIC_RELAXED);
  return holder;
}

static BOOL IsKind(id object, Class kind) {
  for (Class cls = object_getClass(object); cls != Nil; cls = class_getSuperclass(cls))
    if (cls == kind) return YES;
  return NO;
}

// A table made to compare by pointers or integers holds no objects to look
// at. A hash table's and a pointer array's pointer functions are one kind.
static BOOL IsMapTable(id table) { return IsKind(table, sMapTableClass); }

static BOOL HoldsObjects(id table) {
  return IsMapTable(table) ? (void*)[[table keyPointerFunctions] isEqualFunction] == sMapTableIsEqual
                           : (void*)[[table pointerFunctions] isEqualFunction] == sHashTableIsEqual;
}

static BOOL ValuesAreObjects(id mapTable) {
  return (void*)[[mapTable valuePointerFunctions] isEqualFunction] == sMapTableIsEqual;
}

static void AddHeld(NSMutableArray* held, id object) {
  if (object != nil) [held addObject:object];
}

// What a notification, an exception, an error, a value, a predicate or an
// expression holds that GNUstep describes or compares.
static NSArray* HeldByHolding(id object) {
  NSMutableArray* held = [NSMutableArray array];
  if (IsKind(object, sNotificationClass)) {
    AddHeld(held, [object object]);
    AddHeld(held, [object userInfo]);
  } else if (IsKind(object, sExceptionClass) || IsKind(object, sErrorClass)) {
    AddHeld(held, [object userInfo]);
  } else if (IsKind(object, sObjectValueClass)) {
    AddHeld(held, [object nonretainedObjectValue]);
  } else if (IsKind(object, sComparisonPredicateClass)) {
    AddHeld(held, [object leftExpression]);
    AddHeld(held, [object rightExpression]);
  } else if (IsKind(object, sCompoundPredicateClass)) {
    AddHeld(held, [object subpredicates]);
  } else if (IsKind(object, sConstantExpressionClass)) {
    AddHeld(held, [object constantValue]);
  } else if (IsKind(object, sFunctionExpressionClass)) {
    // GNUstep's function expressions have no operand: they raise for one.
    AddHeld(held, [object arguments]);
  }
  return held;
}

// The objects it holds that GNUstep descends into: a collection's members (a
// dictionary's keys and values, a table's objects), an attributed string's
// attribute dictionaries, and what the other holders hold.
static NSArray* Held(id object) {
  switch (HolderOf(object)) {
  case kArray: return object;
  case kSet: return [object allObjects];
  case kOrderedSet: return [object array];
  case kDictionary: return [[object allKeys] arrayByAddingObjectsFromArray:[object allValues]];
  case kAttributedString: {
    NSMutableArray* runs = [NSMutableArray array];
    NSUInteger length = [object length];
    for (NSRange run = NSMakeRange(0, 0); NSMaxRange(run) < length;)
      [runs addObject:[object attributesAtIndex:NSMaxRange(run) effectiveRange:&run]];
    return runs;
  }
  case kTable: {
    if (!HoldsObjects(object)) return nil;
    if (!IsMapTable(object)) return [object allObjects];
    NSArray* keys = [[object keyEnumerator] allObjects];
    return ValuesAreObjects(object) ? [keys arrayByAddingObjectsFromArray:[[object objectEnumerator] allObjects]] : keys;
  }
  case kHolding: return HeldByHolding(object);
  case kNoHolder: return nil;
  }
  return nil;
}

// What a holder holds, to be enumerated without a copy: a collection's
// members (a dictionary's keys; its values are enumerated after them).
static id HeldMembers(id object, enum Holder holder) {
  switch (holder) {
  case kArray:
  case kSet:
  case kOrderedSet:
  case kDictionary: return object;
  default: return Held(object);
  }
}

// What one look has walked, each object with what Height keeps of it: the
// first few in place, the rest in a map table made when the walk outgrows
// them, so that a look at a small key makes no table.
enum { kWalkedInPlace = 16 };
typedef struct {
  NSMapTable* more;
  NSUInteger count;
  id objects[kWalkedInPlace];
  NSInteger kept[kWalkedInPlace];
} Walked;

// What the walk keeps of the object; 0 for none.
static NSInteger Recalled(Walked* walked, id object) {
  for (NSUInteger i = 0; i < walked->count; i++)
    if (walked->objects[i] == object) return walked->kept[i];
  return walked->more != NULL ? (NSInteger)(intptr_t)NSMapGet(walked->more, object) : 0;
}

// Keeps `kept` of the object; 0 forgets it.
static void Keep(Walked* walked, id object, NSInteger kept) {
  for (NSUInteger i = 0; i < walked->count; i++)
    if (walked->objects[i] == object) {
      walked->kept[i] = kept;
      return;
    }
  if (walked->count < kWalkedInPlace) {
    walked->objects[walked->count] = object;
    walked->kept[walked->count++] = kept;
    return;
  }
  if (walked->more == NULL)
    walked->more = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks, NSIntegerMapValueCallBacks, 64);
  if (kept == 0) NSMapRemove(walked->more, object);
  else NSMapInsert(walked->more, object, (void*)(intptr_t)kept);
}

static void Forget(Walked* walked) {
  if (walked->more != NULL) NSFreeMapTable(walked->more);
}

static NSInteger Height(id object, NSInteger room, Walked* walked);

// The height of the tallest of the members plus one, kEndless as Height.
static NSInteger TallestAbove(id members, NSInteger room, Walked* walked, NSInteger height) {
  for (id each in members) {
    NSInteger below = Height(each, room - 1, walked);
    if (below == kEndless) return kEndless;
    if (below + 1 > height) height = below + 1;
  }
  return height;
}

// Whether any of the members holds others; `any` tells whether there was one.
static BOOL HoldsHolders(id members, BOOL* any) {
  for (id each in members) {
    *any = YES;
    if (HolderOf(each) != kNoHolder) return YES;
  }
  return NO;
}

// The levels held below the object (0 when it holds none); kEndless when it
// reaches itself or nests more than `room` levels deep. `walked` keeps what
// was walked, for this and later walks of the same look; a holder of
// nothing but leaves is not kept, as it is on no way back to itself.
static NSInteger Height(id object, NSInteger room, Walked* walked) {
  enum Holder holder = HolderOf(object);
  if (holder == kNoHolder) return 0;
  id members = HeldMembers(object, holder);
  BOOL any = NO;
  BOOL holders = HoldsHolders(members, &any) || (holder == kDictionary && HoldsHolders([object objectEnumerator], &any));
  if (!any) return 0;
  if (room == 0) return kEndless;
  if (!holders) return 1;
  NSInteger known = Recalled(walked, object);
  if (known == kOnTheWay) return kEndless;
  if (known > 0) return known - 1 <= room ? known - 1 : kEndless;
  Keep(walked, object, kOnTheWay);
  NSInteger height = TallestAbove(members, room, walked, 1);
  if (height != kEndless && holder == kDictionary) height = TallestAbove([object objectEnumerator], room, walked, height);
  Keep(walked, object, height == kEndless ? 0 : height + 1);
  return height;
}

static BOOL Endless(id object, Walked* walked) {
  return HolderOf(object) != kNoHolder && Height(object, kMaxNesting, walked) == kEndless;
}

// Pairs a look follows for one object before it leaves a comparison to the
// walk: a comparison of shared members repeats them, as GNUstep's does, and
// a walk of both sides costs their size once. Each object sought or met has
// its own, as its own lookup or insertion would: a copy of a dictionary
// looks at each key as the key's own insertion did.
enum { kPairsFollowed = 1 << 22 };

// Whether GNUstep's comparison of two objects ends, followed pair by pair
// as it compares (Pair, below), within the pairs a look may still follow,
// which it uses up.
static BOOL PairEnds(id one, id other, NSUInteger* pairs);

// The shape of an object as a comparison meets it: the labels of what it
// holds in the order GNUstep compares them, the object first, then an
// array's or an ordered set's members in turn, each with what it holds, up
// to kShapeLabels labels. A holder is labelled by its kind and count, a
// text or a number by its hash (equal ones share it); any other object, and
// a holder compared in its hash table's order (a dictionary, a set), ends
// the shape where it stands: kAnyShape. Two objects of different shapes,
// neither kAnyShape, compare to an end, the comparison differing where the
// labels do at the latest; so a search follows only the comparisons of
// objects of one shape, and of any with kAnyShape. A shape is odd.
enum { kShapeLabels = 16 };
static const NSInteger kAnyShape = 2;

static NSInteger ShapeOf(id object) {
  struct {
    id members;
    NSUInteger next, count;
  } way[kShapeLabels];
  NSUInteger depth = 0;
  uint64_t shape = 14695981039346656037u;
  for (int labels = 0; labels < kShapeLabels; labels++) {
    enum Holder holder = HolderOf(object);
    uint64_t label;
    id members = nil;
    NSUInteger count = 0;
    if (holder == kArray || holder == kOrderedSet) {
      members = holder == kArray ? object : [object array];
      count = [members count];
      label = ((uint64_t)count << 3) | (uint64_t)holder;
    } else if (holder == kNoHolder && (IsKind(object, sStringClass) || IsKind(object, sNumberClass))) {
      label = (uint64_t)[object hash];
    } else {
      return kAnyShape;
    }
    shape = (shape ^ label) * 1099511628211u;
    if (count > 0) {
      way[depth++] = (typeof(way[0])){members, 0, count};
    } else {
      while (depth > 0 && way[depth - 1].next == way[depth - 1].count) depth--;
      if (depth == 0) break;
    }
    object = [way[depth - 1].members objectAtIndex:way[depth - 1].next++];
  }
  return (NSInteger)((shape >> 2) | 1); // positive and odd: no map table's marker of no key
}

// A search compares each object sought with the others sought and with the
// members of a collection. A comparison ends when its two sides are one
// object, or when one side ends: GNUstep answers for identity first, and a
// side that ends ends the descent. Where two distinct endless objects meet,
// their comparison is followed: it ends where they differ early or come to
// the same objects (a dictionary's copy of a key holds what the key holds),
// and not where they are alike all the way down. So a search ends unless
// two distinct endless objects meet whose comparison does not end.
typedef struct {
  id object;
  NSUInteger before; // the endless object sought before it of its shape (or of kAnyShape), plus one
} Sought;

typedef struct {
  Walked walked;
  Sought* endless; // the distinct endless objects sought so far
  NSUInteger endlessCount;
  NSMapTable* lastOfShape; // a shape's last endless object sought, plus one
  BOOL ends;
} Search;

static Search NewSearch(void) { return (Search){{NULL}, NULL, 0, NULL, YES}; }

static void ForgetSearch(Search* search) {
  free(search->endless);
  if (search->lastOfShape != NULL) NSFreeMapTable(search->lastOfShape);
  Forget(&search->walked);
}

static NSUInteger LastOfShape(Search* search, NSInteger shape) {
  if (search->lastOfShape == NULL) return 0;
  return (NSUInteger)(uintptr_t)NSMapGet(search->lastOfShape, (void*)(intptr_t)shape);
}

// Whether the object is sought already, and whether its comparisons with
// those sought of its shape (with each, where it is of kAnyShape) end, each
// followed within the object's own pairs.
static BOOL ComparedWithSought(Search* search, id object, NSInteger shape, BOOL* sought) {
  NSUInteger pairs = kPairsFollowed;
  const NSUInteger anyShape = LastOfShape(search, kAnyShape);
  const NSUInteger ofShape = shape == kAnyShape ? search->endlessCount : LastOfShape(search, shape);
  for (NSUInteger chain = 0; chain < 2; chain++) {
    for (NSUInteger at = chain == 0 ? ofShape : anyShape; at > 0;) {
      const Sought* each = &search->endless[at - 1];
      if (each->object == object) *sought = YES;
      if (!PairEnds(each->object, object, &pairs)) return NO;
      at = shape == kAnyShape ? at - 1 : each->before;
    }
    if (shape == kAnyShape) break;
  }
  return YES;
}

static void Seek(Search* search, id sought) {
  if (!search->ends || !Endless(sought, &search->walked)) return;
  const NSInteger shape = ShapeOf(sought);
  BOOL already = NO;
  if (!ComparedWithSought(search, sought, shape, &already)) {
    search->ends = NO;
    return;
  }
  if (already) return;
  if (search->lastOfShape == NULL)
    search->lastOfShape = NSCreateMapTable(NSIntegerMapKeyCallBacks, NSIntegerMapValueCallBacks, 64);
  search->endless = realloc(search->endless, (search->endlessCount + 1) * sizeof(Sought));
  search->endless[search->endlessCount++] = (Sought){sought, LastOfShape(search, shape)};
  NSMapInsert(search->lastOfShape, (void*)(intptr_t)shape, (void*)(uintptr_t)search->endlessCount);
}

// A member met is compared with each of a few objects sought (a lookup's
// one) without its shape, which would cost more than the comparisons.
enum { kFewSought = 16 };

static void Meet(Search* search, id member) {
  if (!search->ends || !Endless(member, &search->walked)) return;
  const NSInteger shape = search->endlessCount > kFewSought ? ShapeOf(member) : kAnyShape;
  BOOL sought = NO;
  if (!ComparedWithSought(search, member, shape, &sought)) search->ends = NO;
}

// The members a search meets, to be enumerated: a dictionary's or a map
// table's keys (its values when asked), another collection's elements (a
// pointer array's listed, as it cannot be enumerated), an attributed
// string's attribute dictionaries. None for other objects and for nil.
static id Members(id collection, BOOL values) {
  switch (HolderOf(collection)) {
  case kDictionary: return values ? [collection objectEnumerator] : collection;
  case kArray:
  case kSet:
  case kOrderedSet: return collection;
  case kAttributedString: return Held(collection);
  case kTable:
    if (!HoldsObjects(collection)) return nil;
    if (IsKind(collection, sPointerArrayClass)) return [collection allObjects];
    if (!IsMapTable(collection)) return collection;
    return values ? (ValuesAreObjects(collection) ? [collection objectEnumerator] : nil) : [collection keyEnumerator];
  default: return nil;
  }
}

static BOOL SearchEnds(Search* search, const CFTypeRef* sought, CFIndex count, id source, id collection,
                       Boolean amongValues) {
  for (CFIndex i = 0; i < count; i++) Seek(search, (id)sought[i]);
  for (id member in Members(source, NO)) Seek(search, member);
  if (search->endlessCount > 0)
    for (id member in Members(collection, amongValues)) Meet(search, member);
  return search->ends;
}

// Objects a look tells apart without a pool or a table: arrays, sets and
// ordered sets of at most kPlainObjects objects in all, down to objects that
// hold none. Such an object ends, and is no endless object a search meets;
// enumerating the kit's collections autoreleases nothing, so the look of a
// small key costs about what the send's own work does.
enum { kPlainObjects = 64 };

static BOOL PlainWithin(id object, NSUInteger* room) {
  enum Holder holder = HolderOf(object);
  if (holder == kNoHolder) return YES;
  if (holder != kArray && holder != kSet && holder != kOrderedSet) return NO;
  for (id each in object) {
    if (*room == 0) return NO;
    --*room;
    if (!PlainWithin(each, room)) return NO;
  }
  return YES;
}

// Whether each of the objects is plain; NO where the walk raises, for the
// whole look to decide.
static BOOL AllPlain(const CFTypeRef* objects, CFIndex count) {
  NSUInteger room = kPlainObjects;
  BOOL plain = YES;
  @try {
    for (CFIndex i = 0; i < count && plain; i++) plain = PlainWithin((id)objects[i], &room);
  } @catch (id exception) {
    (void)exception;
    plain = NO;
  }
  return plain;
}

// A look that GNUstep raises in (an odd collection) answers that the call
// ends: the call then meets the same exception, which its own guard reports.
Boolean LWCFEnds(CFTypeRef cf) {
  if (HolderOf((id)cf) == kNoHolder || AllPlain(&cf, 1)) return true;
  Walked walked = {NULL};
  BOOL endless = LWCF_GUARDED(NO, Endless((id)cf, &walked));
  Forget(&walked);
  return !endless;
}

BOOL LWCFHoldsWithin(id object, NSInteger levels) {
  if (HolderOf(object) == kNoHolder) return YES;
  Walked walked = {NULL};
  BOOL within = LWCF_GUARDED(NO, Height(object, levels, &walked) != kEndless);
  Forget(&walked);
  return within;
}

static Boolean Searched(const CFTypeRef* sought, CFIndex count, CFTypeRef source, CFTypeRef collection,
                        Boolean amongValues) {
  Search search = NewSearch();
  BOOL ends = LWCF_GUARDED(YES, SearchEnds(&search, sought, count, (id)source, (id)collection, amongValues));
  ForgetSearch(&search);
  return ends;
}

Boolean LWCFSearchEnds(const CFTypeRef* sought, CFIndex count, CFTypeRef collection, Boolean amongValues) {
  CFIndex holder = 0;
  while (holder < count && HolderOf((id)sought[holder]) == kNoHolder) holder++;
  return holder == count || AllPlain(sought + holder, count - holder) ||
         Searched(sought, count, NULL, collection, amongValues);
}

Boolean LWCFMergeEnds(CFTypeRef source, CFTypeRef collection) {
  return HolderOf((id)source) == kNoHolder || Searched(NULL, 0, source, collection, false);
}

// GNUstep's keyed archiver raises for a table, a pointer array, a predicate,
// an expression, a value of its own classes for objects, pointers, points,
// rectangles, sizes and ranges, and a value of a type holding a union, and
// ends the process then: its archive of a root destroys the archiver
// half-way through.
static BOOL KeyedArchiverRaisesFor(id object) {
  if (HolderOf(object) == kTable || IsKind(object, sPredicateClass) || IsKind(object, sExpressionClass)) return YES;
  if (!IsKind(object, sValueClass) || IsKind(object, sNumberClass)) return NO;
  return object_getClass(object) != sGenericValueClass || strchr([object objCType], '(') != NULL;
}

// Each object the archiver encodes is looked at once: the root and what the
// walk enters (a collection's members, an attributed string's attributes, a
// notification's object and information, an exception's or an error's
// information).
static BOOL KeyedArchiverTakes(id root) {
  NSHashTable* seen = NSCreateHashTable(NSNonOwnedPointerHashCallBacks, 64);
  NSMutableArray* pending = [NSMutableArray arrayWithObject:root];
  BOOL takes = YES;
  while (takes && [pending count] > 0) {
    id object = [pending lastObject];
    [pending removeLastObject];
    if (NSHashGet(seen, object) != NULL) continue;
    NSHashInsert(seen, object);
    takes = !KeyedArchiverRaisesFor(object);
    if (takes && HolderOf(object) != kNoHolder) [pending addObjectsFromArray:Held(object)];
  }
  NSFreeHashTable(seen);
  return takes;
}

// A look that raises refuses: the archiver would raise there too. A root
// that holds nothing (a text, a number: what an encoder is handed most) is
// looked at alone.
Boolean LWCFKeyedArchiverTakes(CFTypeRef root) {
  if (root == NULL) return true;
  return LWCF_GUARDED(NO, HolderOf((id)root) == kNoHolder ? !KeyedArchiverRaisesFor((id)root)
                                                          : KeyedArchiverTakes((id)root));
}

// A lookup by key is followed as GNUstep answers it: a dictionary answers a
// key by objectForKey:, an array, a set or an ordered set asks each member
// for it (a member collection asks its own), a key path asks the next key of
// what the key answered; an array's or a dictionary's "@count" is answered
// by a count, another operator key ("@") gathers, compares or describes what
// is left, which is walked (a set asks its members for any key). Another
// holder (a notification, an exception, an error, a value, a predicate, an
// attributed string, a table) answers by what the key reaches in it
// (KeyReach). An object that holds none answers by an accessor of its own,
// or with its own description. A set gathers what its members answer into a
// set, which compares them: those answers must not meet endlessly.
typedef struct {
  NSArray* keys;
  NSUInteger keyCount;
  NSUInteger depth;           // the lookups nested, one per key or collection
  id onTheWay[kMaxNesting];   // the collections being asked, each with
  NSUInteger keyOf[kMaxNesting]; // the key it is asked for
  NSUInteger sets;            // sets on the way
  NSMutableArray* gathered;   // what members of a set answered
  Walked walked;
} KeyLookup;

// What a key reaches in a holder that is no collection, found as GNUstep's
// valueForKey: finds it: a method named by the key (getKey, key, isKey,
// then, where the class lets its variables be read, _getKey and _key), else
// such an instance variable (_key, _isKey, key, isKey). A number is answered
// boxed. An object is followed where a variable or one of the holders'
// plain accessors (kPlainAccessors) holds it. Anything else is the holder's
// own answer: no method and no variable, whereupon GNUstep raises with the
// holder's description, a type it does not box (it raises the same way), or
// another method, which may describe what the holder holds.
typedef enum { kReachesNumber, kReachesObject, kReachesOwn } Reach;

// The accessors that answer what a holder holds, or a text of its own, and
// describe nothing.
static const char* const kPlainAccessors[] = {"self", "object", "userInfo", "name", "reason", "domain",
                                              "nonretainedObjectValue", "leftExpression", "rightExpression",
                                              "subpredicates", "constantValue", "arguments", "allObjects", "string"};

static BOOL IsPlainAccessor(SEL selector) {
  const char* name = sel_getName(selector);
  for (size_t i = 0; i < sizeof kPlainAccessors / sizeof *kPlainAccessors; i++)
    if (strcmp(name, kPlainAccessors[i]) == 0) return YES;
  return NO;
}

// A method's answer or a variable, by its type: GNUstep boxes numbers, and
// a class is a value of its own.
static Reach ReachOfType(const char* type) {
  while (*type != '\0' && strchr("rnNoORV", *type) != NULL) type++; // qualifiers
  if (*type == '@') return kReachesObject;
  return *type != '\0' && strchr("cCsSiIlLqQfdB#", *type) != NULL ? kReachesNumber : kReachesOwn;
}

// The key's name in a form: `prefix`, then the key with its first letter
// made capital where `capital`, as GNUstep makes it.
static const char* FormOfKey(char* form, const char* prefix, const char* key, BOOL capital) {
  size_t length = strlen(prefix);
  memcpy(form, prefix, length);
  strcpy(form + length, key);
  if (capital && islower((unsigned char)form[length])) form[length] = (char)toupper((unsigned char)form[length]);
  return form;
}

// No method or variable of the holders has a longer name.
enum { kLongestName = 255 };

static Reach KeyReach(id object, NSString* key, id* reached) {
  const char* name = [key UTF8String];
  size_t length = name != NULL ? strlen(name) : 0;
  if (length == 0 || length > kLongestName) return kReachesOwn;
  char form[kLongestName + sizeof "_get"];
  static const struct {
    const char* prefix;
    BOOL capital;
  } kMethods[] = {{"get", YES}, {"", NO}, {"is", YES}, {"_get", YES}, {"_", NO}},
    kVariables[] = {{"_", NO}, {"_is", YES}, {"", NO}, {"is", YES}};
  BOOL variablesRead = [[object class] accessInstanceVariablesDirectly];
  for (size_t i = 0; i < (variablesRead ? 5 : 3); i++) {
    SEL selector = sel_registerName(FormOfKey(form, kMethods[i].prefix, name, kMethods[i].capital));
    if (![object respondsToSelector:selector]) continue;
    Method method = class_getInstanceMethod(object_getClass(object), selector);
    Reach reach = method != NULL ? ReachOfType(method_getTypeEncoding(method)) : kReachesOwn;
    if (reach != kReachesObject) return reach;
    if (!IsPlainAccessor(selector)) return kReachesOwn;
    *reached = [object performSelector:selector];
    return kReachesObject;
  }
  for (size_t i = 0; variablesRead && i < sizeof kVariables / sizeof *kVariables; i++) {
    const char* variableName = FormOfKey(form, kVariables[i].prefix, name, kVariables[i].capital);
    Ivar variable = class_getInstanceVariable(object_getClass(object), variableName);
    if (variable == NULL) continue;
    Reach reach = ReachOfType(ivar_getTypeEncoding(variable));
    if (reach == kReachesObject) *reached = object_getIvar(object, variable);
    return reach;
  }
  return kReachesOwn;
}

static BOOL AskedAlready(KeyLookup* lookup, id collection, NSUInteger key) {
  for (NSUInteger level = 0; level < lookup->depth; level++)
    if (lookup->onTheWay[level] == collection && lookup->keyOf[level] == key) return YES;
  return NO;
}

static BOOL LookupEnds(KeyLookup* lookup, id object, NSUInteger key) {
  if (key == lookup->keyCount) {
    if (lookup->sets > 0 && object != nil) [lookup->gathered addObject:object];
    return YES;
  }
  enum Holder holder = HolderOf(object);
  if (holder == kNoHolder) return YES;
  NSString* name = [lookup->keys objectAtIndex:key];
  BOOL set = holder == kSet || holder == kOrderedSet;
  BOOL collection = holder == kArray || set;
  id reached = nil;
  if (!collection && holder != kDictionary) {
    Reach reach = KeyReach(object, name, &reached);
    if (reach != kReachesObject) return reach == kReachesNumber || !Endless(object, &lookup->walked);
  } else if (!set && [name isEqualToString:@"@count"]) {
    return YES;
  } else if (!set && [name hasPrefix:@"@"]) {
    return !Endless(object, &lookup->walked);
  }
  if (lookup->depth == kMaxNesting) return NO;
  if (collection && AskedAlready(lookup, object, key)) return NO;
  lookup->onTheWay[lookup->depth] = object;
  lookup->keyOf[lookup->depth] = key;
  lookup->depth++;
  BOOL ends = YES;
  if (!collection) {
    ends = LookupEnds(lookup, holder == kDictionary ? [object objectForKey:name] : reached, key + 1);
  } else {
    if (set) lookup->sets++;
    for (id member in object)
      if (!(ends = LookupEnds(lookup, member, key))) break;
    if (set) lookup->sets--;
  }
  lookup->depth--;
  return ends;
}

static BOOL KeysLookupEnds(id object, NSArray* keys) {
  KeyLookup* lookup = calloc(1, sizeof(KeyLookup));
  lookup->keys = keys;
  lookup->keyCount = [keys count];
  lookup->gathered = [NSMutableArray array];
  BOOL ends = LookupEnds(lookup, object, 0);
  Forget(&lookup->walked);
  if (ends && [lookup->gathered count] > 1) {
    Search search = NewSearch();
    ends = SearchEnds(&search, NULL, 0, lookup->gathered, nil, NO);
    ForgetSearch(&search);
  }
  free(lookup);
  return ends;
}

static NSArray* KeysOf(NSString* path, BOOL keyPath) {
  return keyPath ? [path componentsSeparatedByString:@"."] : [NSArray arrayWithObject:path];
}

// A dictionary's plain key, or an array's or a dictionary's "@count", is
// answered without a walk: the most frequent lookups cost a look at the
// key's first characters, taken once for a key looked up in many objects.
typedef struct {
  BOOL count; // "@count"
  BOOL plain; // one key, no operator
} KeyForm;

static KeyForm FormOf(NSString* key, BOOL keyPath) {
  KeyForm form = {NO, NO};
  if (![key isKindOfClass:[NSString class]]) return form;
  form.count = [key isEqualToString:@"@count"];
  form.plain = ![key hasPrefix:@"@"] && (!keyPath || [key rangeOfString:@"."].location == NSNotFound);
  return form;
}

static BOOL AnsweredAtOnce(enum Holder holder, KeyForm form) {
  return (form.count && (holder == kDictionary || holder == kArray)) || (form.plain && holder == kDictionary);
}

Boolean LWCFKeyLookupEnds(CFTypeRef object, CFStringRef key, Boolean keyPath) {
  enum Holder holder = HolderOf((id)object);
  if (holder == kNoHolder || key == NULL || AnsweredAtOnce(holder, FormOf((NSString*)key, keyPath))) return true;
  return LWCF_GUARDED(YES, KeysLookupEnds((id)object, KeysOf((NSString*)key, keyPath)));
}

// A key path read, its keys taken apart where a lookup first needs them.
typedef struct {
  NSString* path;
  NSArray* keys;
  KeyForm form;
} ReadKeyPath;

// An evaluation of a predicate is followed as GNUstep evaluates it: a key
// path is looked up in the object (valueForKeyPath:), and the two sides of
// a comparison compared. A constant (or a variable's binding) must end, so
// a comparison with one ends whatever the other side answers, and so does
// one with a count. The look reads the predicate once and then what it
// reads of each object evaluated: the key paths, and the whole object only
// where two things read from it meet (the object itself, a key path's
// answer), or a function or a selector of the caller's is handed it. A
// predicate of a kind it does not know must end, with the object. Nesting
// (compound predicates, function arguments) past 512 levels is refused.
typedef struct {
  ReadKeyPath* keyPaths; // looked up in each object evaluated
  NSUInteger keyPathCount;
  NSDictionary* bindings; // the variables' values
  BOOL whole;             // each object evaluated must end
  BOOL ends;              // the predicate's constants end, its nesting is within the bound
  Walked walked;
} PredicateReading;

static void AddKeyPath(PredicateReading* reading, NSString* path) {
  reading->keyPaths = realloc(reading->keyPaths, (reading->keyPathCount + 1) * sizeof(ReadKeyPath));
  ReadKeyPath* added = &reading->keyPaths[reading->keyPathCount++];
  added->path = path;
  added->keys = nil;
  added->form = FormOf(path, YES);
}

static void ReadConstant(PredicateReading* reading, id value) {
  if (Endless(value, &reading->walked)) reading->ends = NO;
}

// Whether what the expression answers ends whatever it is compared with.
static BOOL ReadExpression(PredicateReading* reading, id expression, NSUInteger depth) {
  if (IsKind(expression, sConstantExpressionClass)) {
    ReadConstant(reading, [expression constantValue]);
    return YES;
  }
  if (IsKind(expression, sVariableExpressionClass)) {
    ReadConstant(reading, [reading->bindings objectForKey:[expression variable]]);
    return YES;
  }
  if (IsKind(expression, sKeyPathExpressionClass)) {
    NSString* path = [expression keyPath];
    AddKeyPath(reading, path);
    return [path isEqualToString:@"@count"] || [path hasSuffix:@".@count"];
  }
  if (IsKind(expression, sEvaluatedObjectExpressionClass)) return NO;
  reading->whole = YES;
  if (!IsKind(expression, sFunctionExpressionClass)) {
    ReadConstant(reading, expression);
  } else if (depth == kMaxNesting) {
    reading->ends = NO;
  } else {
    for (id argument in [expression arguments]) ReadExpression(reading, argument, depth + 1);
  }
  return NO;
}

static BOOL IsOneOf(id object, Class* classes) { return IsKind(object, classes[0]) || IsKind(object, classes[1]); }

static void ReadPredicate(PredicateReading* reading, id predicate, NSUInteger depth) {
  if (depth == kMaxNesting) {
    reading->ends = NO;
  } else if (IsKind(predicate, sComparisonPredicateClass)) {
    BOOL left = ReadExpression(reading, [predicate leftExpression], depth + 1);
    BOOL right = ReadExpression(reading, [predicate rightExpression], depth + 1);
    if ((!left && !right) || [predicate predicateOperatorType] == NSCustomSelectorPredicateOperatorType)
      reading->whole = YES;
  } else if (IsKind(predicate, sCompoundPredicateClass)) {
    for (id each in [predicate subpredicates]) ReadPredicate(reading, each, depth + 1);
  } else if (!IsOneOf(predicate, sConstantPredicateClasses) && !IsOneOf(predicate, sBlockPredicateClasses)) {
    reading->whole = YES;
    ReadConstant(reading, predicate);
  }
}

// Reads the predicate; whether its constants end and its nesting is within
// the bound.
static BOOL Read(PredicateReading* reading, id predicate, id bindings) {
  KnowHolderClasses();
  reading->bindings = IsKind(bindings, sHolderClasses[kDictionary]) ? bindings : nil;
  if (predicate != nil) ReadPredicate(reading, predicate, 0);
  return reading->ends;
}

static BOOL ObjectReadEnds(PredicateReading* reading, id object) {
  enum Holder holder = HolderOf(object);
  if (holder == kNoHolder) return YES;
  if (reading->whole && Endless(object, &reading->walked)) return NO;
  for (NSUInteger index = 0; index < reading->keyPathCount; index++) {
    ReadKeyPath* path = &reading->keyPaths[index];
    if (AnsweredAtOnce(holder, path->form)) continue;
    if (path->keys == nil) path->keys = KeysOf(path->path, YES);
    if (!KeysLookupEnds(object, path->keys)) return NO;
  }
  return YES;
}

// A filter evaluates the predicate with each member of the collection.
static BOOL MembersReadEnd(PredicateReading* reading, id collection) {
  if (!reading->whole && reading->keyPathCount == 0) return YES;
  enum Holder holder = HolderOf(collection);
  if (holder != kArray && holder != kSet && holder != kOrderedSet) return !Endless(collection, &reading->walked);
  for (id member in collection)
    if (!ObjectReadEnds(reading, member)) return NO;
  return YES;
}

static void ForgetReading(PredicateReading* reading) {
  free(reading->keyPaths);
  Forget(&reading->walked);
}

Boolean LWCFEvaluationEnds(CFTypeRef predicate, CFTypeRef object, CFDictionaryRef bindings) {
  PredicateReading reading = {NULL, 0, nil, NO, YES, {NULL}};
  BOOL ends = LWCF_GUARDED(YES, Read(&reading, (id)predicate, (id)bindings) && ObjectReadEnds(&reading, (id)object));
  ForgetReading(&reading);
  return ends;
}

Boolean LWCFFilterEnds(CFTypeRef predicate, CFTypeRef collection) {
  if (predicate == NULL) return true;
  PredicateReading reading = {NULL, 0, nil, NO, YES, {NULL}};
  BOOL ends = LWCF_GUARDED(YES, Read(&reading, (id)predicate, nil) && MembersReadEnd(&reading, (id)collection));
  ForgetReading(&reading);
  return ends;
}

// The comparison followed pair by pair, as GNUstep compares: identity first,
// then kind and count, then member by member in order, stopping at the first
// pair that differs. Where the order of its comparisons is its hash table's
// (a set's or dictionary's member that holds others) the pair is left to
// the walk of both sides. GNUstep compares a level in a few dozen bytes of
// stack, far fewer than it describes one in: a comparison is followed four
// times as deep as a description may go (a dictionary GNUstep built with
// two keys alike 600 levels down is copied), and its own frames stay small.
typedef enum { kPairEqual, kPairDiffers, kPairEndless, kPairUnfollowed } PairAnswer;
enum { kMaxComparedNesting = 4 * kMaxNesting };

// A method looked up once for the class met last: a comparison meets few
// classes and sends their methods many times.
typedef struct {
  Class cls;
  IMP method;
} CachedMethod;

static IMP MethodOf(CachedMethod* cache, id object, SEL selector) {
  Class cls = object_getClass(object);
  if (cls != cache->cls) {
    cache->method = objc_msg_lookup(object, selector);
    cache->cls = cls;
  }
  return cache->method;
}

// A comparison being followed: the pairs it may still follow, and the
// methods it sends, one cache for each side.
typedef struct {
  NSUInteger pairs;
  CachedMethod isEqual, count[2], getObjects[2];
} Comparison;

static NSUInteger CountOf(Comparison* comparison, int side, id collection) {
  return ((NSUInteger(*)(id, SEL))MethodOf(&comparison->count[side], collection, @selector(count)))(collection,
                                                                                                  @selector(count));
}

static void GetObjects(Comparison* comparison, int side, id array, id* objects, NSRange range) {
  SEL selector = @selector(getObjects:range:);
  ((void (*)(id, SEL, id*, NSRange))MethodOf(&comparison->getObjects[side], array, selector))(array, selector, objects,
                                                                                             range);
}

static PairAnswer Pair(id one, id other, NSInteger room, Comparison* comparison);

static PairAnswer Leaves(id one, id other, Comparison* comparison) {
  BOOL (*isEqual)(id, SEL, id) = (BOOL(*)(id, SEL, id))MethodOf(&comparison->isEqual, one, @selector(isEqual:));
  return isEqual(one, @selector(isEqual:), other) ? kPairEqual : kPairDiffers;
}

static PairAnswer Elements(id one, id other, NSUInteger count, NSInteger room, Comparison* comparison) {
  enum { kChunk = 8 };
  id ones[kChunk], others[kChunk];
  for (NSUInteger start = 0; start < count; start += kChunk) {
    NSRange range = NSMakeRange(start, MIN((NSUInteger)kChunk, count - start));
    GetObjects(comparison, 0, one, ones, range);
    GetObjects(comparison, 1, other, others, range);
    for (NSUInteger i = 0; i < range.length; i++) {
      PairAnswer answer = Pair(ones[i], others[i], room, comparison);
      if (answer != kPairEqual) return answer;
    }
  }
  return kPairEqual;
}

// A dictionary's values by key, or a set's members: followed where the keys
// (members) hold none, so that the other side's lookup compares none that
// do.
static PairAnswer Keyed(id one, id other, NSInteger room, Comparison* comparison, BOOL dictionary) {
  for (id key in one) {
    if (HolderOf(key) != kNoHolder) return kPairUnfollowed;
    id found = dictionary ? [other objectForKey:key] : [other member:key];
    if (found == nil) return kPairDiffers;
    if (dictionary) {
      PairAnswer answer = Pair([one objectForKey:key], found, room, comparison);
      if (answer != kPairEqual) return answer;
    }
  }
  return kPairEqual;
}

static PairAnswer Runs(id one, id other, NSInteger room, Comparison* comparison) {
  NSUInteger length = [one length];
  if (length != [other length] || ![[one string] isEqual:[other string]]) return kPairDiffers;
  for (NSUInteger at = 0; at < length;) {
    NSRange oneRun, otherRun;
    id oneAttributes = [one attributesAtIndex:at effectiveRange:&oneRun];
    id otherAttributes = [other attributesAtIndex:at effectiveRange:&otherRun];
    PairAnswer answer = Pair(oneAttributes, otherAttributes, room, comparison);
    if (answer != kPairEqual) return answer;
    if (!NSEqualRanges(oneRun, otherRun)) return kPairDiffers;
    at = NSMaxRange(oneRun);
  }
  return kPairEqual;
}

static PairAnswer Pair(id one, id other, NSInteger room, Comparison* comparison) {
  if (one == other) return kPairEqual;
  enum Holder holder = HolderOf(one), otherHolder = HolderOf(other);
  if (holder == kNoHolder || otherHolder == kNoHolder) return Leaves(one, other, comparison);
  if (holder != otherHolder) return kPairDiffers;
  if (comparison->pairs == 0 || holder == kTable || holder == kHolding) return kPairUnfollowed;
  comparison->pairs--;
  if (holder == kAttributedString)
    return [one length] == 0 || room > 0 ? Runs(one, other, room - 1, comparison) : kPairEndless;
  NSUInteger count = CountOf(comparison, 0, one);
  if (count != CountOf(comparison, 1, other)) return kPairDiffers;
  if (count == 0) return kPairEqual;
  if (room == 0) return kPairEndless;
  switch (holder) {
  case kArray: return Elements(one, other, count, room - 1, comparison);
  case kOrderedSet: return Elements([one array], [other array], count, room - 1, comparison);
  case kDictionary: return Keyed(one, other, room - 1, comparison, YES);
  case kSet: return Keyed(one, other, room - 1, comparison, NO);
  default: return kPairUnfollowed;
  }
}

// Each comparison a search follows counts as a pair, so that a search of
// many endless objects costs no more than its share.
static BOOL PairEnds(id one, id other, NSUInteger* pairs) {
  if (one == other) return YES;
  if (*pairs == 0) return NO;
  Comparison comparison = {*pairs - 1};
  PairAnswer answer = Pair(one, other, kMaxComparedNesting, &comparison);
  *pairs = comparison.pairs;
  return answer == kPairEqual || answer == kPairDiffers;
}

Boolean LWCFComparisonEnds(CFTypeRef one, CFTypeRef other) {
  if (one == other || HolderOf((id)one) == kNoHolder || HolderOf((id)other) == kNoHolder) return true;
  Comparison comparison = {kPairsFollowed};
  PairAnswer answer = LWCF_GUARDED(kPairUnfollowed, Pair((id)one, (id)other, kMaxComparedNesting, &comparison));
  if (answer == kPairEndless) return false;
  if (answer != kPairUnfollowed) return true;
  // Left to the walk: a comparison of two endless sides may go on for ever.
  Walked walked = {NULL};
  BOOL ends = LWCF_GUARDED(YES, !Endless((id)one, &walked) || !Endless((id)other, &walked));
  Forget(&walked);
  return ends;
}

// The readers of the kit recurse once per level of what they read, as its
// writers do: bytes nesting deeper than the walk allows are not handed them.
// GNUstep's property-list reader takes bytes starting with 0 or 1 for its
// serialized form.
static BOOL IsData(id data) { return [data isKindOfClass:[NSData class]]; }

static BOOL PropertyListFits(NSData* data) {
  const uint8_t* bytes = [data bytes];
  NSUInteger length = [data length];
  if (length > 0 && bytes[0] <= 1) return LWCFSerializedPropertyListFits((CFDataRef)data);
  return length < 6 || memcmp(bytes, "bplist", 6) == 0 || LWCFTextPropertyListFault(data) == nil;
}

Boolean LWCFPropertyListBytesFit(CFTypeRef data) {
  if (data == NULL) return true;
  return LWCF_GUARDED(YES, !IsData((id)data) || PropertyListFits((NSData*)data));
}

// Arrays and objects counted outside strings.
static BOOL JSONNestingFits(const uint8_t* bytes, NSUInteger length) {
  NSUInteger depth = 0;
  for (NSUInteger i = 0; i < length; i++) {
    if (bytes[i] == '"') {
      for (i++; i < length && bytes[i] != '"'; i++)
        if (bytes[i] == '\\') i++;
    } else if (bytes[i] == '[' || bytes[i] == '{') {
      if (++depth > kMaxNesting) return NO;
    } else if ((bytes[i] == ']' || bytes[i] == '}') && depth > 0) {
      depth--;
    }
  }
  return YES;
}

Boolean LWCFJSONBytesFit(CFTypeRef data) {
  if (data == NULL) return true;
  return LWCF_GUARDED(YES, !IsData((id)data) || JSONNestingFits([(NSData*)data bytes], [(NSData*)data length]));
}
